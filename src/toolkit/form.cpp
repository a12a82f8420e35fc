// form.cpp: the window's controls, input routing, focus and event loop.
#include "toolkit/form.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace tk {

// Owns the window's state and routes everything that happens to it. run alternates doEvents and
// waitForEvents; one doEvents pass delivers waiting input, fires due timers and then paints what
// they left dirty, so their changes show in the same pass. The platform calls back into the mouse
// and key handlers, which pick a control through controlAt, captured_ or focused_ and forward the
// event. A message box runs this loop again inside a handler, with modal_ making the input
// handlers return early. Controls and timers are held as plain pointers, so each must be removed
// before it dies.
Form::Form(Platform& platform, float clientWidth, float clientHeight)
    : platform_(platform), clientWidth_(clientWidth), clientHeight_(clientHeight), dirty_(clientRect()) {}

Form::~Form() = default;

Rect Form::clientRect() const {
    return {0, 0, static_cast<int>(std::lround(clientWidth_ / kTwipsPerPixel)),
            static_cast<int>(std::lround(clientHeight_ / kTwipsPerPixel))};
}

void Form::setCaption(std::string caption) {
    caption_ = std::move(caption);
    platform_.setCaption(caption_);
}

void Form::show() {
    if (!shown_) {
        shown_ = true;
        platform_.showWindow(*this);
        // The first show gives the focus to the first control in tab order that accepts it, so the
        // tab order has to be set before this.
        if (!focused_) moveFocus(false);
    }
    invalidate();
}

void Form::setTabOrder(std::vector<ButtonBase*> order) { tabOrder_ = std::move(order); }

// ---- Event loop

void Form::run() {
    if (onLoad) onLoad();
    for (;;) {
        doEvents();
        waitForEvents(-1);
    }
}

void Form::doEvents() {
    platform_.pumpInput(*this);
    runDueTimers();
    // dirty_ is emptied before present runs, so an area invalidated during painting waits for the
    // next pass instead of being lost. Before show, the dirty area just accumulates.
    if (dirty() && shown_) platform_.present(*this, std::exchange(dirty_, Rect{}));
}

// A negative timeout sets no limit, but the next tick still does. With a timeout of 5, a tick due
// at 10.2 and the clock at 10.0, the wait is 0.2 seconds; an overdue tick makes it 0.
void Form::waitForEvents(double timeoutSeconds) {
    double due = nextDue();
    if (due >= 0) {
        double untilTick = std::max(0.0, due - platform_.monotonicSeconds());
        if (timeoutSeconds < 0 || untilTick < timeoutSeconds) timeoutSeconds = untilTick;
    }
    platform_.waitForInput(timeoutSeconds);
}

void Form::endProgram() {
    platform_.endProcess();
    std::abort();  // a backend whose end returns is broken
}

double Form::nextDue() const {
    double next = -1;
    for (const Timer* t : timers_) {
        if (t->enabled() && (next < 0 || t->due() < next)) next = t->due();
    }
    return next;
}

void Form::runDueTimers() {
    double now = platform_.monotonicSeconds();
    // Indexing, not iterators: a tick's handler may run nested event loops.
    for (std::size_t i = 0; i < timers_.size(); ++i) timers_[i]->fireIfDue(now);
}

void Form::messageBox(const std::string& prompt, const std::string& title) {
    // A depth, not a flag, so a box opened by a tick during another box keeps the form modal until
    // both are closed. The destructor also restores it when the backend leaves by an exception.
    struct ModalScope {
        int& depth;
        explicit ModalScope(int& d) : depth(d) { ++depth; }
        ~ModalScope() { --depth; }
    } scope(modal_);
    // The button's release would be dropped while the box is open, so a capture kept here would
    // outlive the press.
    captured_ = nullptr;
    platform_.messageBox(*this, prompt, title);
}

// ---- Input. Everything the user does passes here, so dropping input for a disabled
// control or an open message box happens in one place.

Control* Form::controlAt(int x, int y) const {
    // Backwards through the drawing order, so the control painted on top wins. A disabled control
    // is still returned and so shields what lies beneath it.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->visible() && (*it)->takesMouse() && (*it)->pixelRect().contains(x, y)) return *it;
    }
    return nullptr;
}

namespace {

float twipsWithin(int pixel, int origin) { return static_cast<float>((pixel - origin) * kTwipsPerPixel); }

}  // namespace

void Form::mouseDown(int x, int y, int button, int shift) {
    if (modal()) return;
    Control* target = controlAt(x, y);
    if (!target || !target->enabled()) return;
    Rect r = target->pixelRect();
    // Captured before the handler runs: if that opens a message box, the box must find the capture
    // and clear it.
    if (target->capturesMouse() && button == kLeftButton) captured_ = target;
    target->mouseDown(button, shift, twipsWithin(x, r.x), twipsWithin(y, r.y));
}

void Form::mouseUp(int x, int y) {
    if (modal() || !captured_) return;
    // The capture ends even if the control has since been disabled, and before its handler can
    // start a nested loop.
    Control* target = std::exchange(captured_, nullptr);
    if (target->enabled()) target->mouseUp(target->visible() && target->pixelRect().contains(x, y));
}

void Form::mouseMove(int x, int y, int buttons, int shift) {
    if (modal()) return;
    if (captured_) {
        if (captured_->enabled()) captured_->captureMove(captured_->pixelRect().contains(x, y));
        return;
    }
    Control* target = controlAt(x, y);
    if (!target || !target->enabled()) return;
    Rect r = target->pixelRect();
    target->mouseMove(buttons, shift, twipsWithin(x, r.x), twipsWithin(y, r.y));
}

void Form::keyDown(const KeyEvent& key) {
    if (modal()) return;
    // A control can be disabled or hidden while it holds the focus; Tab must still work then, but
    // Space and Enter must not reach it.
    bool focusUsable = focused_ && focused_->enabled() && focused_->visible();
    switch (key.key) {
    case Key::Tab:
        moveFocus(key.shift);
        break;
    case Key::Space:
        if (focusUsable) focused_->spaceDown();
        break;
    case Key::Enter:
        if (focusUsable) focused_->enterPressed();
        break;
    case Key::Letter:
        if (!key.alt) break;
        for (Control* c : controls_) {
            auto* b = dynamic_cast<ButtonBase*>(c);
            if (b && b->visible() && b->enabled() && b->accessKey() == key.letter) {
                b->activate();
                // Only the first match in creation order fires. Leaving at once also matters
                // because the handler may add or remove controls, which would invalidate this
                // loop.
                break;
            }
        }
        break;
    case Key::Other:
        break;
    }
}

void Form::keyUp(const KeyEvent& key) {
    if (modal()) return;
    if (key.key == Key::Space && focused_ && focused_->enabled() && focused_->visible()) focused_->spaceUp();
}

void Form::closeRequested() {
    // The window takes nothing while a message is open, its close box included.
    if (!modal()) unload();
}

void Form::quitRequested() { unload(); }

void Form::unload() {
    int cancel = 0;
    if (onUnload) onUnload(cancel);
    if (cancel == 0) endProgram();
}

// Null clears the focus. The areas of both the old and the new control are repainted.
void Form::focus(ButtonBase* control) {
    if (control == focused_) return;
    if (focused_) {
        focused_->focusLost();
        invalidate(focused_->pixelRect());
    }
    focused_ = control;
    if (focused_) invalidate(focused_->pixelRect());
}

void Form::moveFocus(bool backwards) {
    if (tabOrder_.empty()) return;
    auto n = static_cast<int>(tabOrder_.size());
    auto at = std::find(tabOrder_.begin(), tabOrder_.end(), focused_);
    // With no focus, the start is chosen so that the first step lands on an end: for three
    // controls, forwards 2 + 1 wraps to 0, and backwards 0 - 1 wraps to 2. Adding n before the
    // second % is needed because -1 % 3 is -1 in C++.
    int start = at == tabOrder_.end() ? (backwards ? 0 : n - 1) : static_cast<int>(at - tabOrder_.begin());
    for (int step = 1; step <= n; ++step) {
        int i = ((start + (backwards ? -step : step)) % n + n) % n;
        if (tabOrder_[i]->setFocus()) return;
    }
}

void Form::paint(Painter& painter, Rect area) const {
    area = area.intersected(clientRect());
    painter.setClip(area);
    painter.fillRect(area, backColor);
    for (const Control* c : controls_) {
        if (c->visible() && c->pixelRect().intersects(area)) c->paint(painter);
    }
}

// ---- Registration

void Form::add(Control* control) { controls_.push_back(control); }

void Form::remove(Control* control) {
    std::erase(controls_, control);
    if (captured_ == control) captured_ = nullptr;
    if (focused_ == control) focused_ = nullptr;
}

void Form::add(Timer* timer) { timers_.push_back(timer); }

void Form::remove(Timer* timer) { std::erase(timers_, timer); }

}  // namespace tk
