// Bounds every step of a GUI test: a step that has not ended after the limit
// (a box nobody closes, a nested loop that never returns, a handler that
// spins) stops the whole process with a message naming the step, instead of
// leaving CI to wait for its global timeout. It watches from a thread of its
// own, since a blocked user-interface thread runs no timer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class ChienDeGarde {
public:
    explicit ChienDeGarde(std::chrono::seconds limite);
    ~ChienDeGarde();
    ChienDeGarde(const ChienDeGarde&) = delete;
    ChienDeGarde& operator=(const ChienDeGarde&) = delete;

    // description says what is being done, for the message; contexte what
    // it takes to do it again (a seed, the last steps).
    void Debut(std::string description, std::string contexte = {});
    void Fin();

private:
    void Surveiller();

    const std::chrono::seconds limite_;
    std::mutex verrou_;
    std::condition_variable reveil_;
    bool enCours_ = false;
    bool arret_ = false;
    std::chrono::steady_clock::time_point debut_;
    std::string description_;
    std::string contexte_;
    std::thread surveillant_;
};

// Runs one step under the watch: Debut on entry, Fin on leaving.
class EtapeSurveillee {
public:
    EtapeSurveillee(ChienDeGarde& chien, std::string description, std::string contexte = {}) : chien_(chien) {
        chien_.Debut(std::move(description), std::move(contexte));
    }
    ~EtapeSurveillee() { chien_.Fin(); }
    EtapeSurveillee(const EtapeSurveillee&) = delete;
    EtapeSurveillee& operator=(const EtapeSurveillee&) = delete;

private:
    ChienDeGarde& chien_;
};
