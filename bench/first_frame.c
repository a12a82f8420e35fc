/* first_frame.c: an LD_PRELOAD probe that ends a program at its first painted frame, so that a
 * whole-process timing of it is the time from start to first frame. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;

int SDL_UpdateWindowSurface(SDL_Window* window) {
    int (*real)(SDL_Window*);
    /* POSIX's way to take a function from dlsym under ISO C. */
    *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    int result = real(window);
    _exit(0);
    return result;
}
