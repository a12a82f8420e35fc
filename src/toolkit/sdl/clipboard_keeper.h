// clipboard_keeper.h: a text on the X CLIPBOARD, held on a connection of its own after the game has gone.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace tk {

class ClipboardKeeper {
public:
    // Takes CLIPBOARD with `text` at a real server time (ICCCM forbids CurrentTime for an owner).
    ClipboardKeeper(Display* display, std::string text);
    ~ClipboardKeeper();
    ClipboardKeeper(const ClipboardKeeper&) = delete;
    ClipboardKeeper& operator=(const ClipboardKeeper&) = delete;

    bool owns() const { return owns_; }
    Time acquired() const { return time_; }
    // Asks the running clipboard manager, if any, to save the text (SAVE_TARGETS), answering its
    // requests meanwhile. True once it has confirmed; false when there is none, it refused, or
    // `milliseconds` passed.
    bool handOver(int milliseconds);
    // Answers requests until another program takes CLIPBOARD.
    void serve();
    // One event of the keeper's connection; false once CLIPBOARD is lost.
    bool handle(const XEvent& event);

private:
    void answer(const XSelectionRequestEvent& request);
    // Writes `target` into `property` of the requestor; false for a target it does not serve.
    bool convert(Window requestor, Atom target, Atom property);
    void answerMultiple(Window requestor, Atom property);
    bool waitForEvent(int milliseconds);

    Display* display_;
    std::string text_;
    Window window_ = None;
    Time time_ = CurrentTime;
    bool owns_ = false;
    int saved_ = -1;  // the manager's answer: -1 none yet, 0 refused, 1 saved
    // QUANDREL_CLIPBOARD: the keeper's own property, for the server's time and the targets it hands over.
    Atom clipboard_, manager_, saveTargets_, targets_, multiple_, timestamp_, utf8_, atomPair_, property_;
};

// The SelectionNotify that answers `request`: the data is in `property`, None for a refusal.
XEvent answerTo(const XSelectionRequestEvent& request, Atom property);

// STRING is ISO Latin-1: what it cannot hold, or what is not UTF-8, becomes '?'.
std::string latin1Of(const std::string& utf8);

// In a child forked from the game: detaches from the game and its terminal, opens a connection of its
// own to `displayName`, takes CLIPBOARD with `text`, writes one byte to `readyFd` once it owns it,
// then hands the text to a clipboard manager or keeps it until another program takes CLIPBOARD.
[[noreturn]] void runClipboardKeeper(const std::string& displayName, const std::string& text, int readyFd);

}  // namespace tk
