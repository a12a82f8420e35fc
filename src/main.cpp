// main.cpp: Quandrel in its SDL window.
#include "game/form1.h"
#include "toolkit/sdl/sdl_platform.h"

int main() {
    tk::SdlPlatform platform;
    Form1 form(platform);
    form.run();
}
