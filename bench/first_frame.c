/* first_frame.c: an LD_PRELOAD probe that ends a program at its first painted frame, so that a
 * whole-process timing of it is the time from start to first frame. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;
typedef int (*Update)(SDL_Window*);
typedef int (*UpdateRects)(SDL_Window*, const SDL_Rect*, int);

int SDL_UpdateWindowSurface(SDL_Window* window) {
    Update real;
    /* POSIX's way to take a function from dlsym under ISO C. */
    *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    real(window);
    _exit(0);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    UpdateRects real;
    *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    real(window, rects, count);
    _exit(0);
}
