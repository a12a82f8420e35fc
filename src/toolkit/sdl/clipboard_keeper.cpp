// clipboard_keeper.cpp: a text on the X CLIPBOARD, held on a connection of its own after the game has gone.
#include "toolkit/sdl/clipboard_keeper.h"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <utility>

namespace tk {

// Takes the CLIPBOARD selection with an unmapped window and answers other clients' requests for
// the text until another owner takes over or a clipboard manager has saved it. runClipboardKeeper
// is the process around it: it detaches, opens its own display connection, reports ownership
// through a descriptor, tries handOver and otherwise stays in serve. Both loops pass their events
// to handle, which sends requests on to answer and convert and records in owns_ and saved_ what
// ends the loops. The display is borrowed and must outlive the keeper.
ClipboardKeeper::ClipboardKeeper(Display* display, std::string text) : display_(display), text_(std::move(text)) {
    const char* names[] = {"CLIPBOARD", "CLIPBOARD_MANAGER", "SAVE_TARGETS", "TARGETS", "MULTIPLE",
                           "TIMESTAMP", "UTF8_STRING",       "ATOM_PAIR",    "QUANDREL_CLIPBOARD"};
    Atom atoms[9];
    // False creates the atoms that do not exist yet. The indices below must follow the order of
    // names.
    XInternAtoms(display_, const_cast<char**>(names), 9, False, atoms);
    clipboard_ = atoms[0];
    manager_ = atoms[1];
    saveTargets_ = atoms[2];
    targets_ = atoms[3];
    multiple_ = atoms[4];
    timestamp_ = atoms[5];
    utf8_ = atoms[6];
    atomPair_ = atoms[7];
    property_ = atoms[8];

    XSetWindowAttributes attributes{};
    // Selected at creation, because the wait below blocks until the PropertyNotify arrives.
    attributes.event_mask = PropertyChangeMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                            CopyFromParent, CWEventMask, &attributes);
    // The server's time now: the PropertyNotify of an empty append to our own window.
    XChangeProperty(display_, window_, property_, XA_ATOM, 32, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(display_, window_, PropertyChangeMask, &event);
    time_ = event.xproperty.time;
    XSetSelectionOwner(display_, clipboard_, window_, time_);
    // The server ignores a claim older than the current owner's, without an error, so only asking
    // back tells whether it worked.
    owns_ = XGetSelectionOwner(display_, clipboard_) == window_;
}

// Destroying the window also gives up the selection. The request is only buffered until the flush,
// and the display stays open.
ClipboardKeeper::~ClipboardKeeper() {
    XDestroyWindow(display_, window_);
    XFlush(display_);
}

bool ClipboardKeeper::handle(const XEvent& event) {
    switch (event.type) {
    case SelectionRequest:
        answer(event.xselectionrequest);
        break;
    case SelectionClear:
        if (event.xselectionclear.selection == clipboard_) owns_ = false;
        break;
    case SelectionNotify:
        // The manager's reply to SAVE_TARGETS: 1 for saved, 0 for refused, where the property is
        // None. handOver sets -1 while it waits.
        if (event.xselection.selection == manager_) saved_ = event.xselection.property != None;
        break;
    default:
        break;
    }
    return owns_;
}

XEvent answerTo(const XSelectionRequestEvent& request, Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = property;
    return reply;
}

void ClipboardKeeper::answer(const XSelectionRequestEvent& request) {
    // Starts as a refusal; a property is filled in only once the request has been dealt with. The
    // reply goes out in either case, since the requester waits for it, and after the data, which
    // must be in place when the event arrives.
    XEvent reply = answerTo(request, None);
    // A request from before we took the selection is for its former owner.
    bool ours = owns_ && request.selection == clipboard_ && (request.time == CurrentTime || request.time >= time_);
    // A client of before ICCCM names no property: the target's name serves.
    Atom property = request.property == None ? request.target : request.property;
    if (ours && request.target == multiple_) {
        // Here the property carries the list of pairs to read, so the target's name cannot stand
        // in for it.
        if (request.property != None) {
            answerMultiple(request.requestor, request.property);
            reply.xselection.property = request.property;
        }
    } else if (ours && convert(request.requestor, request.target, property)) {
        reply.xselection.property = property;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

// Writes the text, or facts about it, into the requestor's property. False means nothing was
// written and the caller must report a refusal. MULTIPLE is not handled here, so one nested in a
// MULTIPLE list is refused.
bool ClipboardKeeper::convert(Window requestor, Atom target, Atom property) {
    if (property == None) return false;
    if (target == targets_) {
        // Xlib takes format 32 data as an array of long, even where long has 64 bits, so a
        // narrower element type would be misread.
        const long list[] = {static_cast<long>(targets_), static_cast<long>(multiple_), static_cast<long>(timestamp_),
                             static_cast<long>(utf8_), static_cast<long>(XA_STRING)};
        XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list), 5);
    } else if (target == timestamp_) {
        const long time = static_cast<long>(time_);
        XChangeProperty(display_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
    } else if (target == utf8_ || target == XA_STRING) {
        // STRING means Latin-1 by convention, so the UTF-8 text is converted for it.
        std::string bytes = target == utf8_ ? text_ : latin1Of(text_);
        XChangeProperty(display_, requestor, property, target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    } else {
        return false;
    }
    return true;
}

void ClipboardKeeper::answerMultiple(Window requestor, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, requestor, property, 0, LONG_MAX / 4, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success) {
        return;
    }
    if (data && format == 32 && (type == atomPair_ || type == XA_ATOM)) {
        // Each pair is a target and the property it goes to; a pair refused gets None for its property.
        long* pairs = reinterpret_cast<long*>(data);
        // An odd atom left at the end is no pair and is skipped.
        for (unsigned long i = 0; i + 1 < count; i += 2) {
            if (!convert(requestor, static_cast<Atom>(pairs[i]), static_cast<Atom>(pairs[i + 1]))) pairs[i + 1] = None;
        }
        // Written back with the refusals marked, which is how the requester learns which pairs
        // failed.
        XChangeProperty(display_, requestor, property, type, 32, PropModeReplace, data, static_cast<int>(count));
    }
    if (data) XFree(data);
}

// Flushes first, so no request of ours sits in the buffer while we sleep. XPending comes before
// poll because Xlib may already have read events into its own queue, where the descriptor no
// longer shows them.
bool ClipboardKeeper::waitForEvent(int milliseconds) {
    XFlush(display_);
    if (XPending(display_) > 0) return true;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    return poll(&connection, 1, milliseconds) > 0 && XPending(display_) > 0;
}

// Asks the clipboard manager to store the text, and returns true only if it confirms in time. With
// no manager, a refusal or a timeout the caller must go on serving.
bool ClipboardKeeper::handOver(int milliseconds) {
    if (!owns_ || XGetSelectionOwner(display_, manager_) == None) return false;
    // The targets worth saving; the manager asks for them with MULTIPLE or one by one.
    const long wanted[] = {static_cast<long>(utf8_), static_cast<long>(XA_STRING)};
    XChangeProperty(display_, window_, property_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(wanted), 2);
    XConvertSelection(display_, manager_, saveTargets_, property_, window_, time_);
    saved_ = -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The manager fetches the text through ordinary requests before it confirms, so handle has to
    // answer them in this loop. Losing the selection ends the wait too.
    while (saved_ < 0 && owns_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !waitForEvent(static_cast<int>(left.count()))) break;
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
    }
    return saved_ == 1;
}

// Blocks for an event before it looks at the ownership, so it must be entered only while the
// selection is held: afterwards there may be no further event to wake it.
void ClipboardKeeper::serve() {
    XEvent event;
    do {
        XNextEvent(display_, &event);
    } while (handle(event));
}

// Characters above U+00FF become one '?', and so does each byte that starts no valid sequence. C3
// A9 gives 3 << 6 | 0x29 = 0xE9, one byte; E2 82 AC gives 0x20AC, a single '?'.
std::string latin1Of(const std::string& utf8) {
    static constexpr unsigned long kLeast[] = {0, 0x80, 0x800, 0x10000};  // below these a sequence is overlong
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // The number of continuation bytes, or -1 for a byte that cannot lead: a stray
        // continuation, C0 and C1, which are always overlong, and F5 upwards, beyond Unicode.
        int more = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                                 : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
        bool valid = more >= 0 && utf8.size() - i > static_cast<std::size_t>(more);
        unsigned long code = lead & (0x7F >> (more > 0 ? more + 1 : 0));
        for (int k = 1; valid && k <= more; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        // valid is tested first, as more may be -1 and must not index kLeast. Only one byte is
        // skipped, so a good character after a broken lead is still found: E0 followed by 'A'
        // gives "?A".
        if (!valid || code < kLeast[more]) {
            out += '?';
            ++i;
            continue;
        }
        out += code <= 0xFF ? static_cast<char>(code) : '?';
        i += static_cast<std::size_t>(more) + 1;
    }
    return out;
}

// ---- The keeper's process

namespace {

// Xlib's default handler would end the process.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// Without a server there is no selection left to keep, so this counts as a normal end.
int serverGone(Display*) { _exit(0); }

// Nothing of the game's stays with the keeper: no terminal, no folder, no descriptor, no handler.
void detach(int& readyFd) {
    setsid();
    struct sigaction defaults{};
    defaults.sa_handler = SIG_DFL;
    // SIGKILL and SIGSTOP cannot be changed; their calls fail, which does no harm.
    for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir("/") != 0) _exit(1);
    // Copied to 3 or above first, or the loop over 0 to 2 could overwrite it. If it came in as 1
    // and the copy is 5, the loop replaces 1, then 5 is copied to 3 and closed with the rest.
    int ready = fcntl(readyFd, F_DUPFD, 3);
    int null = open("/dev/null", O_RDWR);
    if (ready < 0 || null < 0) _exit(1);
    for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
    readyFd = dup2(ready, 3);
    close_range(4, ~0U, 0);
}

}  // namespace

// Never returns. The exit status is 1 if the text could not be offered, otherwise 0.
void runClipboardKeeper(const std::string& displayName, const std::string& text, int readyFd) {
    // Must come before the display is opened, since it closes every descriptor above 3.
    detach(readyFd);
    XSetErrorHandler(ignoreError);  // a requester gone before its answer is no reason to drop the text
    XSetIOErrorHandler(serverGone);
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) _exit(1);
    ClipboardKeeper keeper(display, text);
    if (!keeper.owns()) _exit(1);
    char owned = 1;
    // Sent only once the selection is held, so the byte tells the reader that the text is
    // available.
    if (write(readyFd, &owned, 1) != 1) _exit(1);
    close(readyFd);
    // A failed hand-over can also mean that another client took the clipboard, and then there is
    // nothing to serve.
    if (!keeper.handOver(2000) && keeper.owns()) keeper.serve();
    // Skips destructors and exit handlers; the server drops the window when the connection closes.
    _exit(0);
}

}  // namespace tk
