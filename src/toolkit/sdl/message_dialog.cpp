// message_dialog.cpp: the message box's window, layout, looks and input.
#include "toolkit/sdl/message_dialog.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/controls.h"
#include "toolkit/sdl/x11_session.h"

namespace tk {

namespace {

// The classic message box's measures, in pixels: text margins and the size of its buttons.
constexpr int kSide = 12;
constexpr int kTop = 14;
constexpr int kGap = 16;
constexpr int kBottom = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr Font kFont{};
constexpr Color kText = rgb(0, 0, 0);

// Lines end at CR LF; a bare LF ends one too, and a stray CR is not drawn as a glyph.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::erase(line, '\r');
        lines.push_back(std::move(line));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

MessageDialog::MessageDialog(SdlPainter& painter, SDL_Window* owner, const std::string& prompt,
                             const std::string& title)
    : painter_(painter), owner_(owner), lines_(splitLines(prompt)) {
    int textWidth = 0;
    for (const std::string& line : lines_) textWidth = std::max(textWidth, painter_.textWidth(line, kFont));
    lineHeight_ = painter_.textHeight(kFont);
    int textHeight = lineHeight_ * static_cast<int>(lines_.size());
    client_ = {0, 0, std::max(textWidth, kButtonWidth) + 2 * kSide, kTop + textHeight + kGap + kButtonHeight + kBottom};
    ok_ = {(client_.w - kButtonWidth) / 2, client_.h - kBottom - kButtonHeight, kButtonWidth, kButtonHeight};

    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (owner_) {
        int ox = 0, oy = 0, ow = 0, oh = 0;
        SDL_GetWindowPosition(owner_, &ox, &oy);
        SDL_GetWindowSize(owner_, &ow, &oh);
        x = ox + (ow - client_.w) / 2;
        y = oy + (oh - client_.h) / 2;
        // Over the game's window, yet wholly on its screen.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(owner_)), &usable) == 0) {
            x = std::clamp(x, usable.x, std::max(usable.x, usable.x + usable.w - client_.w));
            y = std::clamp(y, usable.y, std::max(usable.y, usable.y + usable.h - client_.h));
        }
    }
    // Hidden until it is transient for the owner: a window manager reads that when the window maps.
    window_ = SDL_CreateWindow(title.c_str(), x, y, client_.w, client_.h, SDL_WINDOW_HIDDEN);
    if (!window_) {
        std::fprintf(stderr, "quandrel: message box: %s\n", SDL_GetError());
        answered_ = true;
        return;
    }
    id_ = SDL_GetWindowID(window_);
    if (owner_) SDL_SetWindowModalFor(window_, owner_);
    markModalDialog(window_);
    SDL_ShowWindow(window_);
    focus();
}

MessageDialog::~MessageDialog() {
    if (!window_) return;
    bool hadFocus = SDL_GetKeyboardFocus() == window_;
    SDL_DestroyWindow(window_);
    // The keys go back to the game, as they came from it; with no window manager nobody else gives them back.
    if (hadFocus && owner_) SDL_SetWindowInputFocus(owner_);
}

void MessageDialog::focus() {
    if (!window_) return;
    // Through the window manager where one runs, and straight to the X server where none does.
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
}

void MessageDialog::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    dirty_ = true;
}

void MessageDialog::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_ESCAPE:
        case SDLK_SPACE:
            // The key presses the button and its release answers, as SDL's own box does: the
            // release then reaches no other window.
            heldKey_ = e.key.keysym.sym;
            setPressed(true);
            break;
        default:
            break;
        }
        break;
    case SDL_KEYUP:
        if (heldKey_ != SDLK_UNKNOWN && e.key.keysym.sym == heldKey_) answered_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && ok_.contains(e.button.x, e.button.y)) {
            mouseHeld_ = true;
            setPressed(true);
        }
        break;
    case SDL_MOUSEMOTION:
        if (mouseHeld_) setPressed(ok_.contains(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
        mouseHeld_ = false;
        if (ok_.contains(e.button.x, e.button.y)) answered_ = true;
        setPressed(heldKey_ != SDLK_UNKNOWN);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) answered_ = true;
        // X exposes a window whenever it comes to be seen again, its first showing included.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) dirty_ = true;
        break;
    default:
        break;
    }
}

void MessageDialog::present() {
    if (!dirty_ || answered_ || !window_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;  // nothing to paint on is no reason to lose the game
    dirty_ = false;
    painter_.begin(surface);
    painter_.setClip(client_);
    painter_.fillRect(client_, kButtonFace);
    Rect line{kSide, kTop, client_.w - 2 * kSide, lineHeight_};
    for (const std::string& text : lines_) {
        painter_.drawText(text, kFont, kText, line, Align::Left, false, -1);
        line.y += lineHeight_;
    }
    // The one button is the default and holds the focus.
    paintPushButton(painter_, ok_, "OK", -1, kFont, true, true, pressed_);
    SDL_UpdateWindowSurface(window_);
}

}  // namespace tk
