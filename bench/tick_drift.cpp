// tick_drift.cpp: how far the toolkit's one-second timer drifts on the SDL backend over N ticks.
// Usage: tick_drift [N]; run with SDL_VIDEODRIVER=offscreen where there is no display.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "toolkit/form.h"
#include "toolkit/sdl/sdl_platform.h"

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? std::atoi(argv[1]) : 60;
    tk::SdlPlatform platform;
    tk::Form form(platform, 8700, 6285);
    tk::Timer timer(form, 1000);
    int count = 0;
    double start = 0;
    double latest = 0;
    timer.onTimer = [&] {
        ++count;
        double late = platform.monotonicSeconds() - (start + count);
        latest = late > latest ? late : latest;
        // A handler that takes time of its own, as a busy tick would.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (count == ticks) {
            double drift = platform.monotonicSeconds() - 0.020 - (start + ticks);
            std::printf("%d ticks: the last came %.1f ms after %d s; the latest tick was %.1f ms late\n", ticks,
                        drift * 1000, ticks, latest * 1000);
            std::fflush(stdout);
            form.endProgram();
        }
    };
    form.show();
    start = platform.monotonicSeconds();
    timer.setEnabled(true);
    for (;;) {
        form.doEvents();
        form.waitForEvents(-1);
    }
}
