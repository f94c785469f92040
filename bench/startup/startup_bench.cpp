// Start-up of the calculator beside a bare Qt window holding the same
// controls: time from launch until the window is mapped, and resident memory
// once it has settled. Runs alternate between the two programs (the order
// flips every round) on the X server of $DISPLAY, and the medians are printed
// with their ratios. A benchmark, not a test: it prints, it does not judge.
//   calc-bench-startup CALCULATRICE BARE_WINDOW [ROUNDS]
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Measurement {
    double elapsedMs = -1;
    long residentKo = -1;
};

long ResidentKo(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Waits for the first top-level window (not override-redirect) to be mapped.
bool WaitForMap(xcb_connection_t* c, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (Clock::now() < end) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                               !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
            std::free(e);
            if (mapped) return true;
        }
        const auto remainder = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        poll(&pfd, 1, static_cast<int>(std::max<long>(1, remainder.count())));
    }
    return false;
}

Measurement Launch(const char* program, xcb_connection_t* c) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) std::free(e);
    Measurement m;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (WaitForMap(c, 10000)) {
        m.elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // What it holds once the first paint and the loop's start are over.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        m.residentKo = ResidentKo(pid);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return m;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CALCULATRICE BARE_WINDOW [ROUNDS]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 15;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "cannot connect to the X server (DISPLAY)\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const char* programs[2] = {argv[1], argv[2]};
    Launch(programs[0], c);  // warm the file cache for both
    Launch(programs[1], c);
    std::vector<double> times[2], memory[2];
    for (int t = 0; t < rounds; ++t) {
        for (int k = 0; k < 2; ++k) {
            const int i = (t % 2 == 0) ? k : 1 - k;
            const Measurement m = Launch(programs[i], c);
            if (m.elapsedMs < 0 || m.residentKo < 0) {
                std::fprintf(stderr, "%s: no window within 10 s\n", programs[i]);
                return 1;
            }
            times[i].push_back(m.elapsedMs);
            memory[i].push_back(static_cast<double>(m.residentKo));
        }
    }
    const double t0 = Median(times[0]), t1 = Median(times[1]);
    const double m0 = Median(memory[0]), m1 = Median(memory[1]);
    std::printf("start-up, median of %d interleaved runs each\n", rounds);
    std::printf("%-28s %10s %12s\n", "", "to map (ms)", "resident (MB)");
    std::printf("%-28s %10.1f %12.1f\n", "calculatrice", t0, m0 / 1024);
    std::printf("%-28s %10.1f %12.1f\n", "bare Qt window, same controls", t1, m1 / 1024);
    std::printf("%-28s %10.3f %12.3f\n", "ratio", t0 / t1, m0 / m1);
    xcb_disconnect(c);
    return 0;
}
