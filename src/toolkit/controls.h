// controls.h: the controls of a form: images, labels, buttons, check boxes, shapes, lines, timers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/painter.h"
#include "toolkit/picture.h"

namespace tk {

class Form;

// Positions and sizes are in twips, 15 to the pixel.
constexpr int kTwipsPerPixel = 15;

// Visual Basic style mouse arguments, one bit a button; the side buttons take the next bits.
enum MouseButton { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4, kX1Button = 8, kX2Button = 16 };
enum ShiftState { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

class Control {
public:
    Control(Form& form, float left, float top, float width, float height);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }
    void setLeft(float left);
    void setTop(float top);
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    Form& form() const { return form_; }
    Rect pixelRect() const;

    // What the form calls. Input reaches only a visible, enabled control.
    virtual void paint(Painter& painter) const = 0;
    virtual bool canFocus() const { return false; }
    // A control that raises no mouse events of its own lets them through to the one below it.
    virtual bool takesMouse() const { return false; }
    virtual void mouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    virtual void mouseMove(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    virtual void mouseUp(bool /*inside*/) {}
    virtual void captureMove(bool /*inside*/) {}
    virtual bool capturesMouse() const { return false; }

protected:
    // Asks for a repaint when the change can be seen.
    void changed();
    virtual void enabledChanged() {}

private:
    Form& form_;
    float left_;
    float top_;
    float width_;
    float height_;
    bool visible_ = true;
    bool enabled_ = true;
};

class Image : public Control {
public:
    using Control::Control;

    const Picture& picture() const { return picture_; }
    void setPicture(Picture picture);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);

    MouseHandler onMouseDown;
    MouseHandler onMouseMove;

    void paint(Painter& painter) const override;
    bool takesMouse() const override { return onMouseDown || onMouseMove; }
    void mouseDown(int button, int shift, float x, float y) override;
    void mouseMove(int button, int shift, float x, float y) override;

private:
    Picture picture_;
    bool stretch_ = false;
};

class Label : public Control {
public:
    using Control::Control;

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    // A whole number shows its plain decimal digits.
    void setCaption(long number) { setCaption(std::to_string(number)); }
    void setCaption(int number) { setCaption(std::to_string(number)); }

    Color foreColor = rgb(0, 0, 0);
    Color backColor = rgb(255, 255, 255);
    Font font;
    Align alignment = Align::Left;

    void paint(Painter& painter) const override;

private:
    std::string caption_;
};

// Push buttons and check boxes: focus, access keys, press and release.
class ButtonBase : public Control {
public:
    ButtonBase(Form& form, float left, float top, float width, float height, std::string caption);

    const std::string& caption() const { return caption_; }
    // The letter after '&', upper-cased, or 0.
    char accessKey() const;
    // Taking the focus needs the form shown and the control visible and enabled.
    bool setFocus();
    bool hasFocus() const;

    std::function<void()> onClick;

    // What the user's click does: a button clicks, a check box toggles.
    virtual void activate() = 0;

    // Keyboard, from the form: Space presses and releases, Enter is a button's only.
    void spaceDown();
    void spaceUp();
    virtual void enterPressed() {}
    // The focus went elsewhere: a press by Space ends there, with no click.
    void focusLost();

    bool canFocus() const override { return true; }
    bool takesMouse() const override { return true; }
    void mouseDown(int button, int shift, float x, float y) override;
    void mouseUp(bool inside) override;
    void captureMove(bool inside) override;
    bool capturesMouse() const override { return true; }

    Font font;

protected:
    bool pressed() const { return pressed_; }
    // The caption without its '&', and the index of the underlined letter (-1 if none).
    std::string displayCaption(int& underline) const;
    void raiseClick();
    void enabledChanged() override;

private:
    std::string caption_;
    bool pressed_ = false;
    bool spaceHeld_ = false;
};

class Button : public ButtonBase {
public:
    using ButtonBase::ButtonBase;

    void activate() override { raiseClick(); }
    void enterPressed() override { activate(); }
    void paint(Painter& painter) const override;
};

// The face of a dialog and of its push buttons.
constexpr Color kButtonFace = rgb(192, 192, 192);

// A push button's face in r: the caption as displayCaption gives it, with its underlined letter
// (-1 for none); a focused button wears the default button's dark frame. Buttons that are not
// controls, such as a dialog's, paint the same way.
void paintPushButton(Painter& p, Rect r, std::string_view text, int underline, Font font, bool enabled, bool focus,
                     bool pressed);

class CheckBox : public ButtonBase {
public:
    using ButtonBase::ButtonBase;

    // 0 unchecked, 1 checked, 2 greyed. Setting a different value raises Click inside the call.
    int value() const { return value_; }
    void setValue(int value);

    Color foreColor = rgb(0, 0, 0);
    Color backColor = rgb(192, 192, 192);

    void activate() override { setValue(value_ == 1 ? 0 : 1); }
    void paint(Painter& painter) const override;

private:
    int value_ = 0;
};

// A rectangle painted wholly in its fill colour.
class Shape : public Control {
public:
    using Control::Control;

    Color fillColor() const { return fillColor_; }
    void setFillColor(Color color);

    void paint(Painter& painter) const override;

private:
    Color fillColor_ = rgb(0, 0, 0);
};

class Line : public Control {
public:
    Line(Form& form, float x1, float y1, float x2, float y2, Color borderColor);

    Color borderColor() const { return borderColor_; }

    void paint(Painter& painter) const override;

private:
    Color borderColor_;
};

// A timer ticks once per interval while enabled; enabling starts a full interval.
class Timer {
public:
    Timer(Form& form, int intervalMs);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    std::function<void()> onTimer;

    // For the event loop.
    double due() const { return due_; }
    // Raises the tick if it is due. A late tick counts once; the next keeps the phase.
    void fireIfDue(double now);

private:
    Form& form_;
    int interval_;
    bool enabled_ = false;
    double due_ = 0;
};

// Controls that share one name and carry an index from first to last.
template <class T>
class ControlArray {
public:
    template <class Make>
    ControlArray(int first, int last, Make make) : first_(first) {
        for (int i = first; i <= last; ++i) elements_.push_back(make(i));
    }

    T& operator()(int index) { return *elements_.at(static_cast<std::size_t>(index - first_)); }
    const T& operator()(int index) const { return *elements_.at(static_cast<std::size_t>(index - first_)); }
    int first() const { return first_; }
    int last() const { return first_ + static_cast<int>(elements_.size()) - 1; }

private:
    int first_;
    std::vector<std::unique_ptr<T>> elements_;
};

}  // namespace tk
