// x11_session.h: the window's X connection where SDL 2 stops short: errors that other programs cause,
// a clipboard that outlives the game, and a message box that the window manager knows as modal.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace tk {

// Marks a window not yet shown as a modal dialog, for the window manager: SDL 2 gives a window
// no more than an owner (WM_TRANSIENT_FOR). Does nothing where the window is not on X.
void markModalDialog(SDL_Window* window);

class X11Session {
public:
    // Traps the X errors of the window's connection. Where the window is not on X (SDL's offscreen
    // and dummy drivers) the session is inactive and every call does nothing.
    explicit X11Session(SDL_Window* window);
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    bool active() const { return state_ != nullptr; }
    // SDL has just put `text` on the clipboard; an empty text is a clipboard cleared.
    void clipboardSet(const std::string& text);
    // The program is ending: where the game still owns the clipboard with a text of its own, leaves
    // the text with a keeper process and returns once the keeper holds it (half a second at most).
    void keepClipboard();

    struct State;  // what Xlib needs, kept out of this header

private:
    std::unique_ptr<State> state_;
};

}  // namespace tk
