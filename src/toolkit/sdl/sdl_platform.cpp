// sdl_platform.cpp: the window, input, clock, clipboard and message box on SDL2.
#include "toolkit/sdl/sdl_platform.h"

#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "toolkit/sdl/message_dialog.h"

namespace tk {

namespace {

[[noreturn]] void fail(const char* what, const char* detail) {
    std::fprintf(stderr, "quandrel: %s: %s\n", what, detail);
    std::exit(1);
}

int shiftState(SDL_Keymod mod) {
    return (mod & KMOD_SHIFT ? kShiftMask : 0) | (mod & KMOD_CTRL ? kCtrlMask : 0) | (mod & KMOD_ALT ? kAltMask : 0);
}

// Beyond left, right and middle each button keeps the bit of SDL's own mask (X1 8, X2 16) while
// the 16-bit argument holds it; a button past that presses as button 0.
constexpr Uint32 kOtherButtons = 0x7FFF & ~(SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK);

int heldButtons(Uint32 state) {
    return (state & SDL_BUTTON_LMASK ? kLeftButton : 0) | (state & SDL_BUTTON_RMASK ? kRightButton : 0) |
           (state & SDL_BUTTON_MMASK ? kMiddleButton : 0) | static_cast<int>(state & kOtherButtons);
}

int buttonOf(Uint8 button) { return button >= 1 && button <= 15 ? heldButtons(SDL_BUTTON(button)) : 0; }

// The window an event belongs to, or 0 for the program's own (a quit) and events of no window.
Uint32 windowOf(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.windowID;
    case SDL_MOUSEMOTION:
        return e.motion.windowID;
    case SDL_MOUSEWHEEL:
        return e.wheel.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return e.key.windowID;
    case SDL_WINDOWEVENT:
        return e.window.windowID;
    default:
        return 0;
    }
}

KeyEvent keyOf(const SDL_Keysym& sym) {
    KeyEvent k;
    k.shift = (sym.mod & KMOD_SHIFT) != 0;
    k.alt = (sym.mod & KMOD_ALT) != 0;
    if (sym.sym == SDLK_TAB) {
        k.key = Key::Tab;
    } else if (sym.sym == SDLK_SPACE) {
        k.key = Key::Space;
    } else if (sym.sym == SDLK_RETURN || sym.sym == SDLK_KP_ENTER) {
        k.key = Key::Enter;
    } else if (sym.sym >= SDLK_a && sym.sym <= SDLK_z) {
        k.key = Key::Letter;
        k.letter = static_cast<char>('A' + (sym.sym - SDLK_a));
    }
    return k;
}

bool videoDriverBuiltIn(const char* name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        if (std::strcmp(SDL_GetVideoDriver(i), name) == 0) return true;
    }
    return false;
}

// libwayland needs XDG_RUNTIME_DIR to find a compositor, and says so on stderr when it is missing.
bool waylandCanLook() {
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    return (display && display[0] == '/') || (runtime && runtime[0] == '/');
}

std::string noDisplay() {
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    std::string why = x && *x ? std::string("no X server answers on DISPLAY=") + x : "DISPLAY is not set";
    if (wayland && *wayland) why += std::string(", no Wayland compositor on WAYLAND_DISPLAY=") + wayland;
    return "no X11 or Wayland display (" + why + ")";
}

// Left to choose, SDL falls back to its offscreen driver and the game runs on with no window to
// be seen. So unless the user names a driver, only those that show a window are tried.
void startVideo() {
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if (named && *named) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("cannot start SDL", SDL_GetError());
        return;
    }
    for (std::string driver : {"x11", "wayland"}) {
        if (!videoDriverBuiltIn(driver.c_str()) || (driver == "wayland" && !waylandCanLook())) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return;
        // "x11 not available": nothing answered. Anything else went wrong on a display that did.
        std::string error = SDL_GetError();
        if (error != driver + " not available") fail("cannot open a window", (driver + ": " + error).c_str());
    }
    fail("cannot open a window", noDisplay().c_str());
}

}  // namespace

SdlPlatform::Session::Session() {
    // A window surface, not a GL context: a frame this small needs no GPU, and a renderer
    // costs a tenth of a second and tens of megabytes to start.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The first click on a window without the focus is a click, as the window tests expect.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // One close box, one Unload: without this SDL follows the window's close with a quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    startVideo();
    if (TTF_Init() != 0) fail("cannot start SDL_ttf", TTF_GetError());
    std::setlocale(LC_TIME, "");
}

SdlPlatform::Session::~Session() {
    TTF_Quit();
    SDL_Quit();
}

SdlPlatform::SdlPlatform() = default;

// ---- Window and paint

void SdlPlatform::showWindow(Form& form) {
    if (window_) {
        SDL_ShowWindow(window_);
        return;
    }
    Rect client = form.clientRect();
    window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, client.w, client.h,
                               SDL_WINDOW_SHOWN);
    if (!window_) fail("cannot open the window", SDL_GetError());
    x11_ = std::make_unique<X11Session>(window_);
    if (form.icon) {
        const Bitmap& bmp = *form.icon;
        SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp.bmp.data(), static_cast<int>(bmp.bmp.size())), 1);
        if (!icon) fail("cannot decode the icon", SDL_GetError());
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

void SdlPlatform::setCaption(const std::string& text) {
    caption_ = text;
    if (window_) SDL_SetWindowTitle(window_, caption_.c_str());
}

void SdlPlatform::present(const Form& form, Rect area) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) fail("no window surface", SDL_GetError());
    if (wholeWindow_) {
        // A window made larger than the client area, by a window manager that ignores its fixed
        // size or by a user without one, shows the client at its size and black beyond it. The
        // surface is a new one after a resize, its contents unknown.
        Rect client = form.clientRect();
        Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
        SDL_SetClipRect(surface, nullptr);
        SDL_Rect right{client.w, 0, surface->w - client.w, surface->h};
        SDL_Rect below{0, client.h, client.w, surface->h - client.h};
        if (right.w > 0) SDL_FillRect(surface, &right, black);
        if (below.h > 0) SDL_FillRect(surface, &below, black);
    }
    painter_.begin(surface);
    // Only what changed is painted and sent: a pointer over the board changes four small bars.
    form.paint(painter_, area);
    if (std::exchange(wholeWindow_, false)) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_Rect rect{area.x, area.y, area.w, area.h};
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    }
}

// ---- Input

void SdlPlatform::pumpInput(Form& form) {
    // A handler may run doEvents and so come back here; each event is taken once either way.
    SDL_Event event;
    while (SDL_PollEvent(&event)) deliver(form, event);
}

void SdlPlatform::deliver(Form& form, const SDL_Event& e) {
    Uint32 id = windowOf(e);
    if (dialog_ && id != 0 && id == dialog_->windowId()) {
        dialog_->handle(e);
    } else if (id == 0 || (window_ && id == SDL_GetWindowID(window_))) {
        // While a box is open the game's window hands the keys on to it, as a modal dialog's
        // owner does; a window manager that does not know the box is modal gives them to the owner.
        if (dialog_ && e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) dialog_->focus();
        deliverToForm(form, e);
    }
    // Anything else belongs to a message box already closed.
}

void SdlPlatform::deliverToForm(Form& form, const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
        // Every button presses, the side buttons too; only the left one arms a push button.
        int button = buttonOf(e.button.button);
        // Pixels are client pixels, one to one; past the client area nothing takes a press.
        if (!form.clientRect().contains(e.button.x, e.button.y)) break;
        form.mouseDown(e.button.x, e.button.y, button, shiftState(SDL_GetModState()));
        break;
    }
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT) break;
        form.mouseUp(e.button.x, e.button.y);
        break;
    }
    case SDL_MOUSEMOTION: {
        int buttons = heldButtons(e.motion.state);
        // A held button may be dragging a pressed push button out of the client area.
        if (buttons == 0 && !form.clientRect().contains(e.motion.x, e.motion.y)) break;
        form.mouseMove(e.motion.x, e.motion.y, buttons, shiftState(SDL_GetModState()));
        break;
    }
    case SDL_KEYDOWN:
        if (!e.key.repeat) form.keyDown(keyOf(e.key.keysym));
        break;
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_SPACE) form.keyUp(keyOf(e.key.keysym));
        break;
    case SDL_QUIT:
        // SIGINT and SIGTERM: the system ends the game, message or none.
        form.quitRequested();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            form.closeRequested();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            wholeWindow_ = true;
            form.invalidate();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void SdlPlatform::waitForInput(double timeoutSeconds) {
    // A null event leaves what arrived in the queue for pumpInput.
    if (timeoutSeconds < 0) {
        SDL_WaitEvent(nullptr);
    } else if (timeoutSeconds > 0) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(std::ceil(timeoutSeconds * 1000.0), 1.0, 2e9)));
    } else {
        return;
    }
    // The wait leaves SDL's end-of-poll marker ahead of what arrived, and the next poll
    // would stop at it and deliver nothing.
    SDL_FlushEvent(SDL_POLLSENTINEL);
}

// ---- Clock

double SdlPlatform::monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

float SdlPlatform::secondsSinceMidnight() {
    using std::chrono::system_clock;
    system_clock::time_point now = system_clock::now();
    std::time_t whole = system_clock::to_time_t(now);
    double fraction = std::chrono::duration<double>(now - system_clock::from_time_t(whole)).count();
    std::tm local{};
    localtime_r(&whole, &local);
    return static_cast<float>(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction);
}

std::string SdlPlatform::shortDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::size_t n = std::strftime(text, sizeof text, "%x", &local);
    return std::string(text, n);
}

// ---- Services

bool SdlPlatform::clipboardClear() { return clipboardSetText(""); }

bool SdlPlatform::clipboardSetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) return false;
    if (x11_) x11_->clipboardSet(text);
    return true;
}

void SdlPlatform::messageBox(Form& form, const std::string& prompt, const std::string& title) {
    MessageDialog dialog(painter_, window_, prompt, title);
    MessageDialog* outer = std::exchange(dialog_, &dialog);
    struct Restore {
        MessageDialog*& open;
        MessageDialog* outer;
        ~Restore() { open = outer; }
    } restore{dialog_, outer};
    // The game's loop goes on inside the box, on this thread: the clipboard is served, the clock
    // ticks and the window repaints; the form drops what the user does to the window meanwhile.
    for (;;) {
        form.doEvents();
        if (dialog.answered()) return;
        dialog.present();
        form.waitForEvents(-1);
    }
}

void SdlPlatform::prepareSound(std::span<const std::uint8_t> wave) {
    if (!sound_.prepared(wave)) sound_.prepare(wave);
}

void SdlPlatform::playSound(std::span<const std::uint8_t> wave) {
    prepareSound(wave);
    sound_.play();
}

void SdlPlatform::endProcess() {
    // The code the player copied stays pasteable after the game: X hands a selection out only
    // while its owner runs.
    if (x11_) x11_->keepClipboard();
    // At once: closing SDL's window on the way out can race its own wake-up and fail the exit.
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace tk
