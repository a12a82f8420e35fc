// x11_session.cpp: X errors that other programs cause, and the clipboard's keeper at the end.
#include "toolkit/sdl/x11_session.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "toolkit/sdl/clipboard_keeper.h"

namespace tk {

struct X11Session::State {
    Display* display = nullptr;
    std::string displayName;
    Atom clipboard = None;
    // The game's windows: its own, SDL's clipboard window, any other window SDL has shown for it.
    std::vector<Window> own;
    Window clipboardOwner = None;
    std::string clipboardText;
    // The requests with which SDL answered the latest request for the clipboard from another
    // program's window: from its event until the next event SDL passes on, a poll's end among
    // them, which comes only once the answer is through (SDL waits for the server after it).
    unsigned long answerFrom = 0;
    unsigned long answerUntil = 0;
    XErrorHandler replaced = nullptr;

    bool owns(Window window) const { return std::find(own.begin(), own.end(), window) != own.end(); }
    void adopt(Window window) {
        if (window != None && !owns(window)) own.push_back(window);
    }
    bool causedByOthers(const XErrorEvent& error) const;
};

namespace {

X11Session::State* trapped = nullptr;
constexpr unsigned long kOpen = ~0UL;

int onXError(Display* display, XErrorEvent* error) {
    if (trapped && trapped->causedByOthers(*error)) return 0;
    return trapped ? trapped->replaced(display, error) : 0;
}

// False where the window is not on X.
bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

int watchEvents(void* data, SDL_Event* event) {
    auto& state = *static_cast<X11Session::State*>(data);
    if (state.answerUntil == kOpen) state.answerUntil = NextRequest(state.display);
    if (event->type == SDL_SYSWMEVENT && event->syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event->syswm.msg->msg.x11.event;
        if (x.type == SelectionRequest && !state.owns(x.xselectionrequest.requestor)) {
            state.answerFrom = NextRequest(state.display);
            state.answerUntil = kOpen;
        }
    } else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SHOWN) {
        SDL_SysWMinfo info;
        if (x11Info(SDL_GetWindowFromID(event->window.windowID), info)) state.adopt(info.info.x11.window);
    }
    return 0;
}

}  // namespace

void markModalDialog(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return;
    Display* display = info.info.x11.display;
    const char* names[] = {"_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_STATE",
                           "_NET_WM_STATE_MODAL"};
    Atom atoms[4];
    XInternAtoms(display, const_cast<char**>(names), 4, False, atoms);
    // Read when the window maps: a dialog gets a dialog's frame, and a modal one keeps the focus from its owner.
    XChangeProperty(display, info.info.x11.window, atoms[0], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&atoms[1]), 1);
    XChangeProperty(display, info.info.x11.window, atoms[2], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&atoms[3]), 1);
}

// Only what answering another program's request can bring on: its window gone before the answer
// (BadWindow), or a property it named that cannot be written. Everything else is the game's own
// fault and goes to the handler we replaced, SDL's, which reports it and ends the program.
bool X11Session::State::causedByOthers(const XErrorEvent& error) const {
    if (error.display != display) return false;
    if (error.request_code != X_ChangeProperty && error.request_code != X_SendEvent &&
        error.request_code != X_ChangeWindowAttributes) {
        return false;
    }
    if (error.error_code == BadWindow) return !owns(error.resourceid);
    return error.serial >= answerFrom && error.serial < answerUntil;
}

X11Session::X11Session(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) return;
    state_ = std::make_unique<State>();
    state_->display = info.info.x11.display;
    state_->displayName = DisplayString(state_->display);
    state_->clipboard = XInternAtom(state_->display, "CLIPBOARD", False);
    state_->adopt(info.info.x11.window);
    // SDL swaps handlers around some calls of its own and puts back whichever it found, ours.
    state_->replaced = XSetErrorHandler(onXError);
    trapped = state_.get();
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(watchEvents, state_.get());
}

X11Session::~X11Session() {
    if (!state_) return;
    SDL_DelEventWatch(watchEvents, state_.get());
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    XErrorHandler current = XSetErrorHandler(state_->replaced);
    if (current != onXError) XSetErrorHandler(current);
    trapped = nullptr;
}

void X11Session::clipboardSet(const std::string& text) {
    if (!state_) return;
    // SDL's clipboard window, made on its first use, owns the selection now.
    state_->clipboardOwner = XGetSelectionOwner(state_->display, state_->clipboard);
    state_->adopt(state_->clipboardOwner);
    state_->clipboardText = text;
}

void X11Session::keepClipboard() {
    if (!state_ || state_->clipboardText.empty() || state_->clipboardOwner == None) return;
    // Another program took the clipboard since: the text it holds is not ours to keep.
    if (XGetSelectionOwner(state_->display, state_->clipboard) != state_->clipboardOwner) return;
    std::fflush(nullptr);
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    pid_t keeper = fork();
    if (keeper == 0) {
        // The child of a threaded process: its own connection and no SDL from here on.
        close(ready[0]);
        runClipboardKeeper(state_->displayName, state_->clipboardText, ready[1]);
    }
    close(ready[1]);
    // No moment when nobody holds the text: the game's windows go only once the keeper owns it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd owned{ready[0], POLLIN, 0};
        if (keeper < 0 || left.count() <= 0 || poll(&owned, 1, static_cast<int>(left.count())) >= 0) break;
    }
    close(ready[0]);
}

}  // namespace tk
