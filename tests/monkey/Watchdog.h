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

class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds limit);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // `description` says what is being done, for the message; `context`,
    // what it takes to do it again (a seed, the last steps).
    void Begin(std::string description, std::string context = {});
    void End();

private:
    void Watch();

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    bool running_ = false;
    bool stop_ = false;
    std::chrono::steady_clock::time_point start_;
    std::string description_;
    std::string context_;
    std::thread watcher_;
};

// Runs one step under the watch: Begin on entry, End on leaving.
class WatchedStep {
public:
    WatchedStep(Watchdog& watchdog, std::string description, std::string context = {}) : watchdog_(watchdog) {
        watchdog_.Begin(std::move(description), std::move(context));
    }
    ~WatchedStep() { watchdog_.End(); }
    WatchedStep(const WatchedStep&) = delete;
    WatchedStep& operator=(const WatchedStep&) = delete;

private:
    Watchdog& watchdog_;
};
