// platform.h: what a backend provides to the toolkit: window, input, clock and services.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "toolkit/painter.h"

namespace tk {

class Form;

class Platform {
public:
    virtual ~Platform() = default;

    // Window. showWindow creates the window on its first call.
    virtual void showWindow(Form& form) = 0;
    virtual void setCaption(const std::string& text) = 0;
    // Paints `area` of the form's frame and shows it.
    virtual void present(const Form& form, Rect area) = 0;

    // Input: deliver every event already waiting to the form's input calls, then return.
    virtual void pumpInput(Form& form) = 0;
    // Sleep until input is waiting or timeoutSeconds have passed; a negative timeout waits for input alone.
    virtual void waitForInput(double timeoutSeconds) = 0;

    // Clock.
    virtual double monotonicSeconds() = 0;
    virtual float secondsSinceMidnight() = 0;
    virtual std::string shortDate() = 0;

    // Services. The clipboard calls report whether they succeeded.
    virtual bool clipboardClear() = 0;
    virtual bool clipboardSetText(const std::string& text) = 0;
    // Modal; returns once dismissed. Meanwhile the form's loop goes on (ticks, paints), and the
    // form drops what the user does to its window.
    virtual void messageBox(Form& form, const std::string& prompt, const std::string& title) = 0;

    // Sound from a WAVE image in memory, never read past the bytes given. prepareSound decodes it
    // and opens the audio device once; playSound returns at once, cutting off a sound still playing.
    // An image that does not decode, or no audio device, is silence.
    virtual void prepareSound(std::span<const std::uint8_t> wave) = 0;
    virtual void playSound(std::span<const std::uint8_t> wave) = 0;

    [[noreturn]] virtual void endProcess() = 0;
};

}  // namespace tk
