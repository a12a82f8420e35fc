// controls.cpp: the controls' properties, input and looks.
#include "toolkit/controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "toolkit/form.h"

namespace tk {

namespace {

// Rounds to the nearest pixel, halves away from zero: 100 twips / 15 = 6.67 gives 7, and -600
// gives -40.
int toPixels(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// The classic three-dimensional system colours.
constexpr Color kFace = kButtonFace;
constexpr Color kLight = rgb(223, 223, 223);
constexpr Color kHighlight = rgb(255, 255, 255);
constexpr Color kShadow = rgb(128, 128, 128);
constexpr Color kDarkShadow = rgb(0, 0, 0);
constexpr Color kBlack = rgb(0, 0, 0);
constexpr Color kWhite = rgb(255, 255, 255);

// Top-left lines in one colour, bottom-right lines in another, one pixel wide.
void bevel(Painter& p, Rect r, Color topLeft, Color bottomRight) {
    // The top and left strips stop one pixel short, so the top-right and bottom-left corner pixels
    // take the bottomRight colour.
    p.fillRect({r.x, r.y, r.w - 1, 1}, topLeft);
    p.fillRect({r.x, r.y, 1, r.h - 1}, topLeft);
    p.fillRect({r.x, r.y + r.h - 1, r.w, 1}, bottomRight);
    p.fillRect({r.x + r.w - 1, r.y, 1, r.h}, bottomRight);
}

void frame(Painter& p, Rect r, Color c) { bevel(p, r, c, c); }

Rect inset(Rect r, int by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

}  // namespace

// ---- Control

Control::Control(Form& form, float left, float top, float width, float height)
    : form_(form), left_(left), top_(top), width_(width), height_(height) {
    // The form is given this control's address and the destructor calls back into the form, so the
    // form must outlive its controls.
    form_.add(this);
}

Control::~Control() { form_.remove(this); }

// Position and size are rounded separately, so the right edge can differ from the rounded sum:
// left 8 and width 8 give 1 + 1 = 2, though 16 twips round to 1.
Rect Control::pixelRect() const { return {toPixels(left_), toPixels(top_), toPixels(width_), toPixels(height_)}; }

void Control::changed() {
    if (visible_) form_.invalidate(pixelRect());
}

void Control::setLeft(float left) {
    if (left == left_) return;
    // Called on both sides of the assignment because pixelRect() reads the current position: first
    // the area being left is invalidated, then the one being entered.
    changed();
    left_ = left;
    changed();
}

void Control::setTop(float top) {
    if (top == top_) return;
    changed();
    top_ = top;
    changed();
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    // changed() ignores a hidden control, so the flag is held true across the call. Without this,
    // showing a control would never ask for its first repaint.
    visible_ = true;
    changed();
    visible_ = visible;
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Runs before the repaint request, so a button has already dropped its pressed state by then.
    enabledChanged();
    changed();
}

// ---- Image

void Image::setPicture(Picture picture) {
    if (picture == picture_) return;
    picture_ = std::move(picture);
    changed();
}

void Image::setStretch(bool stretch) {
    if (stretch == stretch_) return;
    stretch_ = stretch;
    changed();
}

void Image::paint(Painter& painter) const {
    if (picture_) painter.drawPicture(picture_, pixelRect(), stretch_);
}

void Image::mouseDown(int button, int shift, float x, float y) {
    if (onMouseDown) onMouseDown(button, shift, x, y);
}

void Image::mouseMove(int button, int shift, float x, float y) {
    if (onMouseMove) onMouseMove(button, shift, x, y);
}

// ---- Label

void Label::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    changed();
}

void Label::paint(Painter& painter) const {
    Rect r = pixelRect();
    // The background goes first and covers the whole rectangle, so nothing of a longer, earlier
    // caption stays behind a shorter one.
    painter.fillRect(r, backColor);
    painter.drawText(caption_, font, foreColor, r, alignment, false, -1);
}

// ---- ButtonBase

ButtonBase::ButtonBase(Form& form, float left, float top, float width, float height, std::string caption)
    : Control(form, left, top, width, height), caption_(std::move(caption)) {}

char ButtonBase::accessKey() const {
    // A doubled '&' is a literal one and is skipped as a pair; a lone '&' at the very end marks
    // nothing. "Save && E&xit" therefore gives 'X'.
    for (std::size_t i = 0; i + 1 < caption_.size(); ++i) {
        if (caption_[i] != '&') continue;
        if (caption_[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(caption_[i + 1])));
    }
    return 0;
}

std::string ButtonBase::displayCaption(int& underline) const {
    std::string shown;
    underline = -1;
    for (std::size_t i = 0; i < caption_.size(); ++i) {
        if (caption_[i] == '&' && i + 1 < caption_.size()) {
            ++i;
            // The index counts in the shown text, not in caption_: "E&xit" becomes "Exit" with
            // underline 1. Only the first marked letter counts, and a trailing '&' is shown as it
            // stands.
            if (caption_[i] != '&' && underline < 0) underline = static_cast<int>(shown.size());
        }
        shown += caption_[i];
    }
    return shown;
}

bool ButtonBase::setFocus() {
    if (!form().shown() || !visible() || !enabled()) return false;
    form().focus(this);
    return true;
}

bool ButtonBase::hasFocus() const { return form().focused() == this; }

void ButtonBase::raiseClick() {
    if (onClick) onClick();
}

void ButtonBase::enabledChanged() {
    // Disabling a button in mid-press cancels that press: the later mouseUp or spaceUp finds these
    // flags down and raises no click.
    pressed_ = false;
    spaceHeld_ = false;
}

void ButtonBase::mouseDown(int button, int, float, float) {
    if (button != kLeftButton) return;
    setFocus();
    pressed_ = true;
    changed();
}

// Dragging off a held button lifts it and dragging back presses it again, so the release clicks
// only if it comes inside.
void ButtonBase::captureMove(bool inside) {
    if (inside == pressed_) return;
    pressed_ = inside;
    changed();
}

void ButtonBase::mouseUp(bool inside) {
    // The press is remembered and cleared before activate(), because a click handler can run the
    // event loop, as cmdNewGame_Click does through NewLevel, and the button would otherwise be
    // painted as pressed meanwhile.
    bool wasPressed = pressed_;
    pressed_ = false;
    changed();
    if (wasPressed && inside) activate();
}

void ButtonBase::spaceDown() {
    spaceHeld_ = true;
    pressed_ = true;
    changed();
}

void ButtonBase::spaceUp() {
    if (!spaceHeld_) return;
    spaceHeld_ = false;
    pressed_ = false;
    changed();
    activate();
}

void ButtonBase::focusLost() {
    if (!spaceHeld_) return;
    spaceHeld_ = false;
    pressed_ = false;
    changed();
}

// ---- Button

void paintPushButton(Painter& p, Rect r, std::string_view text, int underline, Font font, bool enabled, bool focus,
                     bool pressed) {
    p.fillRect(r, kFace);
    Rect edge = r;
    if (focus) {
        // The focused button carries the dark frame of the default button.
        frame(p, edge, kBlack);
        // The dark frame takes the outermost pixel, so the bevels below move in by one to stay
        // visible.
        edge = inset(edge, 1);
    }
    if (pressed) {
        frame(p, edge, kShadow);
    } else {
        bevel(p, edge, kHighlight, kDarkShadow);
        bevel(p, inset(edge, 1), kLight, kShadow);
    }
    Rect textRect = pressed ? Rect{r.x + 1, r.y + 1, r.w, r.h} : r;
    if (enabled) {
        p.drawText(text, font, kBlack, textRect, Align::Center, true, underline);
    } else {
        // Disabled text looks engraved: a light copy one pixel down and right, then the grey text
        // over it. The order matters, since the second overlaps the first.
        p.drawText(text, font, kHighlight, {textRect.x + 1, textRect.y + 1, textRect.w, textRect.h}, Align::Center,
                   true, underline);
        p.drawText(text, font, kShadow, textRect, Align::Center, true, underline);
    }
    if (focus) p.drawDottedRect(inset(r, 4), kBlack);
}

void Button::paint(Painter& p) const {
    int underline = -1;
    std::string text = displayCaption(underline);
    paintPushButton(p, pixelRect(), text, underline, font, enabled(), hasFocus() && enabled(), pressed());
}

// ---- CheckBox

void CheckBox::setValue(int value) {
    // This also ends recursion: when the user checks Practice, chkPractice_Click calls setValue(1)
    // from inside the Click, finds the value already 1 and returns here.
    if (value == value_) return;
    value_ = value;
    changed();
    // Raised last, so a handler such as chkSound_Click reads the new value.
    raiseClick();
}

void CheckBox::paint(Painter& p) const {
    constexpr int kBox = 13;
    Rect r = pixelRect();
    p.fillRect(r, backColor);
    Rect box{r.x, r.y + (r.h - kBox) / 2, kBox, kBox};
    bevel(p, box, kShadow, kHighlight);
    bevel(p, inset(box, 1), kDarkShadow, kFace);
    bool grey = !enabled() || value_ == 2;
    p.fillRect(inset(box, 2), grey ? kFace : kWhite);
    if (value_ != 0) {
        // The classic 7 by 7 tick, one run of pixels per column.
        static constexpr int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
        Color mark = grey ? kShadow : kBlack;
        // Each column is three pixels tall, so the mark fills columns and rows 3 to 9 of the
        // 13-pixel box, clear of its two-pixel bevel.
        for (int i = 0; i < 7; ++i) p.fillRect({box.x + 3 + i, box.y + 3 + kTop[i], 1, 3}, mark);
    }
    int underline = -1;
    std::string text = displayCaption(underline);
    Rect textRect{r.x + kBox + 4, r.y, r.w - kBox - 4, r.h};
    p.drawText(text, font, enabled() ? foreColor : kShadow, textRect, Align::Left, true, underline);
    if (hasFocus() && enabled()) {
        int w = p.textWidth(text, font);
        int h = p.textHeight(font);
        p.drawDottedRect({textRect.x - 1, r.y + (r.h - h) / 2 - 1, w + 2, h + 2}, foreColor);
    }
}

// ---- Shape and Line

void Shape::setFillColor(Color color) {
    if (color == fillColor_) return;
    fillColor_ = color;
    changed();
}

void Shape::paint(Painter& painter) const { painter.fillRect(pixelRect(), fillColor_); }

// The smaller coordinates give the top-left corner whichever way the line is drawn. The added 15
// twips keep an upright or flat line one pixel thick instead of zero.
Line::Line(Form& form, float x1, float y1, float x2, float y2, Color borderColor)
    : Control(form, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + kTwipsPerPixel,
              std::abs(y2 - y1) + kTwipsPerPixel),
      borderColor_(borderColor) {}

void Line::paint(Painter& painter) const {
    // Only upright and flat lines are used, so the line is its own bounding box.
    painter.fillRect(pixelRect(), borderColor_);
}

// ---- Timer

Timer::Timer(Form& form, int intervalMs) : form_(form), interval_(intervalMs) { form_.add(this); }

Timer::~Timer() { form_.remove(this); }

void Timer::setEnabled(bool enabled) {
    // Enabling a running timer does not restart its interval; for a fresh one it must be disabled
    // first, as NewLevel does with timer1.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) due_ = form_.platform().monotonicSeconds() + interval_ / 1000.0;
}

void Timer::fireIfDue(double now) {
    if (!enabled_ || now < due_) return;
    double period = interval_ / 1000.0;
    // Steps past every missed tick: due at 10.0 with a one-second period and now 12.3, due_
    // becomes 13.0 and the handler runs once. The interval must be above zero, or the loop would
    // not end.
    do {
        due_ += period;
    } while (due_ <= now);
    // due_ is already in the future here, so a handler that runs the event loop does not raise the
    // same tick again.
    if (onTimer) onTimer();
}

}  // namespace tk
