/*
 * The thread running the steps records each one with Begin and End, and the watcher thread sleeps
 * until a step starts, then until its deadline. The mutex guards all they share, and passing the
 * deadline aborts the process.
 */
#include "Watchdog.h"

#include <cstdio>
#include <cstdlib>

Watchdog::Watchdog(std::chrono::seconds limit)
    : limit_(limit), watcher_([this] { Watch(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wakeUp_.notify_all();
    watcher_.join();
}

void Watchdog::Begin(std::string description, std::string context) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = true;
        start_ = std::chrono::steady_clock::now();
        description_ = std::move(description);
        context_ = std::move(context);
    }
    wakeUp_.notify_all();
}

void Watchdog::End() {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
}

void Watchdog::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (!running_) {
            wakeUp_.wait(lock);
            continue;
        }
        const auto deadline = start_ + limit_;
        // Tells this step from a later one that began during the wait, which gets its own full
        // limit.
        const auto startSeen = start_;
        wakeUp_.wait_until(lock, deadline);
        if (stop_ || !running_ || start_ != startSeen) continue;
        // A wait can wake early without cause, so the clock decides.
        if (std::chrono::steady_clock::now() < deadline) continue;
        std::fprintf(stderr, "\nWATCHDOG: a step blocked for more than %lld s and was stopped: %s\n%s\n",
                     static_cast<long long>(limit_.count()), description_.c_str(), context_.c_str());
        std::fflush(stderr);
        std::abort();
    }
}
