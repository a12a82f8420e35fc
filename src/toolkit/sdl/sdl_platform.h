// sdl_platform.h: the toolkit's window, input, clock and services on SDL2.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "toolkit/form.h"
#include "toolkit/platform.h"
#include "toolkit/sdl/fonts.h"
#include "toolkit/sdl/sdl_painter.h"
#include "toolkit/sdl/sdl_sound.h"
#include "toolkit/sdl/x11_session.h"

namespace tk {

class MessageDialog;

class SdlPlatform : public Platform {
public:
    // Starts SDL's video and the font engine; a failure ends the program with status 1.
    SdlPlatform();
    // Tears SDL down, for tests; the game never gets here, it leaves through endProcess.
    ~SdlPlatform() override = default;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Null until the form is first shown.
    SDL_Window* window() const { return window_; }
    SDL_Surface* windowSurface() const { return window_ ? SDL_GetWindowSurface(window_) : nullptr; }
    SdlPainter& painter() { return painter_; }
    // The message box open now, or null.
    const MessageDialog* dialog() const { return dialog_; }

    void showWindow(Form& form) override;
    void setCaption(const std::string& text) override;
    void present(const Form& form, Rect area) override;
    void pumpInput(Form& form) override;
    void waitForInput(double timeoutSeconds) override;
    double monotonicSeconds() override;
    float secondsSinceMidnight() override;
    std::string shortDate() override;
    bool clipboardClear() override;
    bool clipboardSetText(const std::string& text) override;
    void messageBox(Form& form, const std::string& prompt, const std::string& title) override;
    void prepareSound(std::span<const std::uint8_t> wave) override;
    void playSound(std::span<const std::uint8_t> wave) override;
    [[noreturn]] void endProcess() override;

private:
    // First member: SDL is up before the fonts open and down after they close.
    struct Session {
        Session();
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
    };

    void deliver(Form& form, const SDL_Event& event);
    void deliverToForm(Form& form, const SDL_Event& event);

    Session session_;
    Fonts fonts_;
    SdlPainter painter_{fonts_};
    SdlSound sound_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<X11Session> x11_;
    MessageDialog* dialog_ = nullptr;  // the message box open now, if any
    std::string caption_;
    bool wholeWindow_ = true;  // the next frame sends the whole window, black past the client area
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace tk
