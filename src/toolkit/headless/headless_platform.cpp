// headless_platform.cpp: virtual time moves only when the program waits.
#include "toolkit/headless/headless_platform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tk {

namespace {

// Paints nowhere: the frame is walked so every control's paint runs, and nothing is kept.
class NullPainter : public Painter {
public:
    void setClip(Rect) override {}
    void fillRect(Rect, Color) override {}
    void drawPicture(const Picture&, Rect, bool) override {}
    void drawText(std::string_view, Font, Color, Rect, Align, bool, int) override {}
    void drawDottedRect(Rect, Color) override {}
    int textWidth(std::string_view text, Font font) override {
        return static_cast<int>(text.size()) * static_cast<int>(font.points);
    }
    int textHeight(Font font) override { return static_cast<int>(font.points * 4 / 3); }
};

}  // namespace

HeadlessPlatform::HeadlessPlatform(double secondsSinceMidnight) : midnightOffset_(secondsSinceMidnight) {}

void HeadlessPlatform::at(double t, Action action) {
    // Stable: actions for the same moment keep the order in which they were queued.
    auto pos = std::upper_bound(script_.begin(), script_.end(), t,
                                [](double value, const Scripted& s) { return value < s.at; });
    script_.insert(pos, Scripted{t, std::move(action)});
}

void HeadlessPlatform::runFor(Form& form, double seconds) {
    double end = now_ + seconds;
    for (;;) {
        form.doEvents();
        if (now_ >= end) return;
        form.waitForEvents(end - now_);
    }
}

void HeadlessPlatform::showWindow(Form&) { windowShown = true; }

void HeadlessPlatform::present(const Form& form, Rect area) {
    NullPainter painter;
    form.paint(painter, area);
    ++frames;
}

void HeadlessPlatform::pumpInput(Form& form) {
    while (!script_.empty() && script_.front().at <= now_) {
        Action action = std::move(script_.front().action);
        script_.pop_front();
        action(form);
    }
}

void HeadlessPlatform::waitForInput(double timeoutSeconds) {
    double target = timeoutSeconds < 0 ? INFINITY : now_ + timeoutSeconds;
    if (!script_.empty()) target = std::min(target, script_.front().at);
    if (std::isinf(target)) throw std::logic_error("the program waits for input that no test will send");
    now_ = std::max(now_, target);
}

float HeadlessPlatform::secondsSinceMidnight() {
    ++clockReadings;
    return static_cast<float>(std::fmod(midnightOffset_ + now_, 86400.0));
}

bool HeadlessPlatform::clipboardClear() {
    if (clipboardFails) return false;
    clipboard.clear();
    return true;
}

bool HeadlessPlatform::clipboardSetText(const std::string& text) {
    if (clipboardFails) return false;
    clipboard = text;
    return true;
}

void HeadlessPlatform::messageBox(Form& form, const std::string& prompt, const std::string& title) {
    messageBoxes.emplace_back(prompt, title);
    // The window's loop goes on while the box is open, as in the real backend: the form drops
    // what the user does to the window meanwhile, and ticks and paints go on.
    runFor(form, messageBoxSeconds);
}

}  // namespace tk
