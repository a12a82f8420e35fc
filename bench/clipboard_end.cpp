// clipboard_end.cpp: the SDL backend's end, holding a text on the clipboard or not, for timing whole
// runs under X (hyperfine 'clipboard_end copy' 'clipboard_end'): the difference is the keeper's cost.
// The end alone: strace -ttt -e trace=getppid,exit_group, from the marker to the exit.
#include <unistd.h>

#include <cstring>

#include "toolkit/form.h"
#include "toolkit/sdl/sdl_platform.h"

int main(int argc, char** argv) {
    tk::SdlPlatform platform;
    tk::Form form(platform, 8700, 6285);
    form.show();
    form.doEvents();
    if (argc > 1 && std::strcmp(argv[1], "copy") == 0) {
        platform.clipboardClear();
        platform.clipboardSetText("QV1.18x5x15x12/30/26xUKERSH5LNL4EODMOSTLUKGNV3TMKJGWLOHGVBKRH");
    }
    (void)getppid();  // the marker
    form.endProgram();
}
