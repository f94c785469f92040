#include "Watchdog.h"

#include <cstdio>
#include <cstdlib>

ChienDeGarde::ChienDeGarde(std::chrono::seconds limite)
    : limite_(limite), surveillant_([this] { Surveiller(); }) {}

ChienDeGarde::~ChienDeGarde() {
    {
        std::lock_guard<std::mutex> garde(verrou_);
        arret_ = true;
    }
    reveil_.notify_all();
    surveillant_.join();
}

void ChienDeGarde::Debut(std::string description, std::string contexte) {
    {
        std::lock_guard<std::mutex> garde(verrou_);
        enCours_ = true;
        debut_ = std::chrono::steady_clock::now();
        description_ = std::move(description);
        contexte_ = std::move(contexte);
    }
    reveil_.notify_all();
}

void ChienDeGarde::Fin() {
    std::lock_guard<std::mutex> garde(verrou_);
    enCours_ = false;
}

void ChienDeGarde::Surveiller() {
    std::unique_lock<std::mutex> garde(verrou_);
    while (!arret_) {
        if (!enCours_) {
            reveil_.wait(garde);
            continue;
        }
        const auto echeance = debut_ + limite_;
        const auto debutVu = debut_;
        reveil_.wait_until(garde, echeance);
        if (arret_ || !enCours_ || debut_ != debutVu) continue;
        if (std::chrono::steady_clock::now() < echeance) continue;
        std::fprintf(stderr, "\nWATCHDOG: a step blocked for more than %lld s and was stopped: %s\n%s\n",
                     static_cast<long long>(limite_.count()), description_.c_str(), contexte_.c_str());
        std::fflush(stderr);
        std::abort();
    }
}
