// form.h: the one window, its controls, its input and its event loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/painter.h"
#include "toolkit/picture.h"
#include "toolkit/platform.h"
#include "toolkit/random.h"

namespace tk {

enum class Key { Tab, Space, Enter, Letter, Other };

struct KeyEvent {
    Key key = Key::Other;
    char letter = 0;  // upper case, for Key::Letter
    bool shift = false;
    bool alt = false;
};

class Form {
public:
    Form(Platform& platform, float clientWidth, float clientHeight);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Platform& platform() const { return platform_; }

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    Rect clientRect() const;
    Color backColor = rgb(0, 0, 0);
    Picture icon;

    // Not modal: returns at once.
    void show();
    bool shown() const { return shown_; }

    std::function<void()> onLoad;
    std::function<void(int& cancel)> onUnload;

    // The keyboard order of the controls that can take the focus.
    void setTabOrder(std::vector<ButtonBase*> order);
    ButtonBase* focused() const { return focused_; }

    // ---- Event loop
    // Raises Load, then handles events until the program ends.
    [[noreturn]] void run();
    // Handles every event already waiting (input, due ticks, paint) and returns.
    void doEvents();
    // Sleeps until input waits, a tick falls due or timeoutSeconds pass.
    void waitForEvents(double timeoutSeconds);
    [[noreturn]] void endProgram();

    // ---- Services
    float secondsSinceMidnight() { return platform_.secondsSinceMidnight(); }
    std::string shortDate() { return platform_.shortDate(); }
    Random& random() { return random_; }
    bool clipboardClear() { return platform_.clipboardClear(); }
    bool clipboardSetText(const std::string& text) { return platform_.clipboardSetText(text); }
    void messageBox(const std::string& prompt, const std::string& title);
    bool modal() const { return modal_ > 0; }

    // ---- From the backend: input in client pixels
    void mouseDown(int x, int y, int button, int shift);
    void mouseUp(int x, int y);
    void mouseMove(int x, int y, int buttons, int shift);
    void keyDown(const KeyEvent& key);
    void keyUp(const KeyEvent& key);
    // The close box: Unload, then the end unless cancelled. Refused while a message is open.
    void closeRequested();
    // The system ends the program (a signal, the session's end): the same, message or none.
    void quitRequested();
    // Asks for a repaint of the whole window, or of one area of it.
    void invalidate() { invalidate(clientRect()); }
    void invalidate(Rect area) { dirty_ = dirty_.united(area.intersected(clientRect())); }
    bool dirty() const { return !dirty_.empty(); }
    void paint(Painter& painter, Rect area) const;

    // ---- From the controls
    void add(Control* control);
    void remove(Control* control);
    void add(Timer* timer);
    void remove(Timer* timer);
    void focus(ButtonBase* control);
    // Deadline of the next tick, or a negative number when no timer runs.
    double nextDue() const;

private:
    Control* controlAt(int x, int y) const;
    void moveFocus(bool backwards);
    void runDueTimers();
    void unload();

    Platform& platform_;
    float clientWidth_;
    float clientHeight_;
    std::string caption_;
    bool shown_ = false;
    Rect dirty_;  // what the next paint must cover
    int modal_ = 0;
    std::vector<Control*> controls_;  // creation order is drawing order
    std::vector<Timer*> timers_;
    std::vector<ButtonBase*> tabOrder_;
    ButtonBase* focused_ = nullptr;
    Control* captured_ = nullptr;
    Random random_;
};

}  // namespace tk
