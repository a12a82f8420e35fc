// message_dialog.h: the message box, a window of our own over the game's, served by the game's loop.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "toolkit/painter.h"
#include "toolkit/sdl/sdl_painter.h"

namespace tk {

// A title, the prompt's lines and one OK button. Enter, Space and Escape (on release), a click
// released on OK and the close box answer it. It only paints and takes its own window's events: whoever holds it runs
// the loop until it is answered.
class MessageDialog {
public:
    // Shown centred over the owner and modal to it; a null owner centres it on the screen. A window
    // that cannot be made leaves the dialog answered at once.
    MessageDialog(SdlPainter& painter, SDL_Window* owner, const std::string& prompt, const std::string& title);
    ~MessageDialog();
    MessageDialog(const MessageDialog&) = delete;
    MessageDialog& operator=(const MessageDialog&) = delete;

    // 0 when there is no window.
    Uint32 windowId() const { return id_; }
    SDL_Window* window() const { return window_; }
    bool answered() const { return answered_; }
    const std::vector<std::string>& lines() const { return lines_; }
    Rect okRect() const { return ok_; }

    // Raises the dialog and gives it the keys.
    void focus();
    // An event of the dialog's own window.
    void handle(const SDL_Event& event);
    // Paints the dialog if something changed since it last did.
    void present();

private:
    void setPressed(bool pressed);

    SdlPainter& painter_;
    SDL_Window* owner_;
    SDL_Window* window_ = nullptr;
    Uint32 id_ = 0;
    std::vector<std::string> lines_;
    Rect client_;
    Rect ok_;
    int lineHeight_ = 0;
    bool answered_ = false;
    bool dirty_ = true;
    bool pressed_ = false;
    bool mouseHeld_ = false;
    SDL_Keycode heldKey_ = SDLK_UNKNOWN;
};

}  // namespace tk
