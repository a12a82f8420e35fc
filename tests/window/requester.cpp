// requester.cpp: another program's paste that goes wrong for the clipboard's owner.
//   requester gone         asks for CLIPBOARD as UTF8_STRING and destroys its window in the same
//                          flush, so that the answer lands on a window that is gone
//   requester no-property  asks as a client older than ICCCM does, naming no property, and waits
//                          for the answer
//   requester owner NAME   prints the window that owns selection NAME, 0x0 for none
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "owner") == 0) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return 1;
        std::printf("0x%lx\n", XGetSelectionOwner(display, XInternAtom(display, argv[2], False)));
        XCloseDisplay(display);
        return 0;
    }
    bool gone = argc == 2 && std::strcmp(argv[1], "gone") == 0;
    if (argc != 2 || (!gone && std::strcmp(argv[1], "no-property") != 0)) {
        std::fprintf(stderr, "usage: requester gone|no-property|owner NAME\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "requester: no display\n");
        return 1;
    }
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom property = gone ? XInternAtom(display, "REQUESTER", False) : None;
    XConvertSelection(display, XInternAtom(display, "CLIPBOARD", False), XInternAtom(display, "UTF8_STRING", False),
                      property, window, CurrentTime);
    if (gone) {
        XDestroyWindow(display, window);
        XSync(display, False);
    } else {
        XEvent event;
        do {
            XNextEvent(display, &event);
        } while (event.type != SelectionNotify);
    }
    XCloseDisplay(display);
    return 0;
}
