// main.cpp: Quandrel in its SDL window.
#include <fcntl.h>

#include <cerrno>

#include "game/form1.h"
#include "toolkit/sdl/sdl_platform.h"

namespace {

// A launcher may start us with a standard stream closed. Left free, the descriptor goes to the
// next file opened, the X connection say, and a library's message to stderr lands in it.
void openClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        // The descriptors below fd are open by now, so /dev/null takes the lowest free one: fd.
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", O_RDWR);
    }
}

}  // namespace

int main() {
    openClosedStandardStreams();
    tk::SdlPlatform platform;
    Form1 form(platform);
    form.run();
}
