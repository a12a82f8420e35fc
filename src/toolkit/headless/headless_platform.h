// headless_platform.h: a backend for tests: a virtual clock, scripted input and records.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/platform.h"

namespace tk {

// Thrown where the real backend would end the process, so a test can go on.
struct ProgramEnded {};

class HeadlessPlatform : public Platform {
public:
    using Action = std::function<void(Form&)>;

    // The virtual clock starts at this reading of seconds since midnight.
    explicit HeadlessPlatform(double secondsSinceMidnight = 36000.0);

    // ---- Script
    // Input that arrives at virtual time t (seconds from the start), or the next time events are processed.
    void at(double t, Action action);
    void next(Action action) { at(now_, std::move(action)); }
    double now() const { return now_; }
    bool idle() const { return script_.empty(); }
    // Runs the event loop as the real one would, for `seconds` of virtual time.
    void runFor(Form& form, double seconds);

    // ---- Records
    std::string caption;
    bool windowShown = false;
    int frames = 0;
    int clockReadings = 0;  // of seconds since midnight
    std::string clipboard;
    bool clipboardFails = false;
    std::vector<std::pair<std::string, std::string>> messageBoxes;  // prompt, title
    // How long the user takes to dismiss each message box: meanwhile ticks run and input is dropped.
    double messageBoxSeconds = 0;
    std::string date = "2/3/2000";
    int soundsPrepared = 0;
    int soundsPlayed = 0;
    std::span<const std::uint8_t> lastSound;

    // ---- Platform
    void showWindow(Form& form) override;
    void setCaption(const std::string& text) override { caption = text; }
    void present(const Form& form, Rect area) override;
    void pumpInput(Form& form) override;
    void waitForInput(double timeoutSeconds) override;
    double monotonicSeconds() override { return now_; }
    float secondsSinceMidnight() override;
    std::string shortDate() override { return date; }
    bool clipboardClear() override;
    bool clipboardSetText(const std::string& text) override;
    void messageBox(Form& form, const std::string& prompt, const std::string& title) override;
    void prepareSound(std::span<const std::uint8_t>) override { ++soundsPrepared; }
    void playSound(std::span<const std::uint8_t> wave) override {
        ++soundsPlayed;
        lastSound = wave;
    }
    [[noreturn]] void endProcess() override { throw ProgramEnded{}; }

private:
    struct Scripted {
        double at;
        Action action;
    };
    std::deque<Scripted> script_;
    double now_ = 0;
    double midnightOffset_;
};

}  // namespace tk
