// x11_test.cpp: against a real X server: the errors the game lets pass, and what the clipboard's keeper answers.
// gtest first: Xlib's macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/sdl/clipboard_keeper.h"
#include "toolkit/sdl/x11_session.h"

namespace {

// The server keeps one table of atoms for all its clients, so an atom fetched on one connection
// equals the same name fetched on another; the tests compare them across connections. False
// creates a name that is not interned yet instead of returning None.
Atom atom(Display* d, const char* name) { return XInternAtom(d, name, False); }

// What came back from one request. Xlib hands out format 8 data as bytes and format 32 data as an
// array of C longs, even where a long has 64 bits, so each format has a vector of its own and the
// other stays empty.
struct Property {
    bool answered = false;  // false: the request was refused
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;
    std::vector<long> longs;
};

// Another program's window on a connection of its own.
struct Requester {
    // Declared before `window`, whose initialiser uses it; members are initialised in the order of
    // declaration.
    Display* display = XOpenDisplay(nullptr);
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // Closing the connection also destroys the window and gives up any selection it owned.
    ~Requester() { XCloseDisplay(display); }

    // Asks for CLIPBOARD as `target` into `property`; `serve` handles the owner's side meanwhile.
    Property convert(Atom target, Atom property, Time time, const std::function<void()>& serve) {
        // Only asks the server to pass the request to the owner. The answer comes later as a
        // SelectionNotify event, and Xlib may hold the request back until the flush.
        XConvertSelection(display, atom(display, "CLIPBOARD"), target, property, window, time);
        XFlush(display);
        XEvent event;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Checks without blocking, since the owner may live in this same thread and can answer
        // only when `serve` gets its turn. A blocking XNextEvent would wait for ever here.
        while (!XCheckTypedWindowEvent(display, window, SelectionNotify, &event)) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "no answer";
                return {};
            }
            serve();
            // The round trip brings in whatever the owner's side has just made the server send.
            XSync(display, False);
        }
        Property p;
        // An owner refuses by sending SelectionNotify with property None; there is nothing to read
        // then.
        p.answered = event.xselection.property != None;
        // Replaces `answered` too: an owner that names a property but wrote nothing to it counts
        // as a refusal.
        if (p.answered) p = read(event.xselection.property);
        return p;
    }

    // Reads and deletes in one step. A second read of the same property finds nothing, so a test
    // can use one property name for several requests without seeing an old answer.
    Property read(Atom property) {
        Property p;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so 4096 takes up to 16384 bytes. The True deletes the
        // property once it has been read to its end.
        XGetWindowProperty(display, window, property, 0, 4096, True, AnyPropertyType, &p.type, &p.format, &count,
                           &after, &data);
        // A property that does not exist gives type None and format 0, so both vectors stay empty.
        p.answered = p.type != None;
        if (p.format == 8) p.bytes.assign(data, data + count);
        if (p.format == 32) p.longs.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
        if (data) XFree(data);
        return p;
    }
};

// ---- The error trap, on SDL's own connection

std::vector<int> recorded;

// Xlib calls this while it reads from the connection, typically inside XSync, and ignores the
// return value. It must send no requests on that display, so it only notes the code.
int recordError(Display*, XErrorEvent* error) {
    recorded.push_back(error->error_code);
    return 0;
}

SDL_SysWMinfo wmInfo(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version before it fills the struct and refuses one it does not know, so this
    // must precede the call.
    SDL_VERSION(&info.version);
    SDL_GetWindowWMInfo(window, &info);
    return info;
}

Display* displayOf(SDL_Window* window) { return wmInfo(window).info.x11.display; }
Window xWindowOf(SDL_Window* window) { return wmInfo(window).info.x11.window; }

class X11Trap : public ::testing::Test {
protected:
    // Must be set before SDL_Init chooses its driver; otherwise SDL might pick another one, with
    // no X display to get from the window.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "x11", 1); }

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("trap", 0, 0, 40, 30, SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr);
        display = displayOf(window);
        // In place of SDL's handler, which would end the test: what ours passes on lands here.
        XSetErrorHandler(recordError);
        recorded.clear();
        // Made only now, with recordError already in place, so that the errors the session passes
        // on reach `recorded`.
        session = std::make_unique<tk::X11Session>(window);
        ASSERT_TRUE(session->active());
    }

    void TearDown() override {
        // The session goes first, while the window and the connection it was built on still exist.
        session.reset();
        SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // A window of another program's that has gone.
    Window goneWindow() {
        Requester other;
        Window gone = other.window;
        XDestroyWindow(other.display, gone);
        // Waits until the server has carried out the destruction, so that a request on the
        // returned id is sure to fail.
        XSync(other.display, False);
        return gone;
    }

    // As the game's loop does: polls until the queue is empty.
    void pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }

    SDL_Window* window = nullptr;
    Display* display = nullptr;
    std::unique_ptr<tk::X11Session> session;
};

TEST_F(X11Trap, ErrorsOnOtherProgramsWindowsAreDroppedAndTheGamesOwnPassOn) {
    Window gone = goneWindow();
    SDL_Window* second = SDL_CreateWindow("second", 0, 0, 20, 20, SDL_WINDOW_SHOWN);
    XSync(display, False);
    pump();  // its SHOWN event makes it one of the game's
    // Taken before SDL_DestroyWindow, as SDL cannot tell the id afterwards.
    Window secondGone = xWindowOf(second);
    SDL_DestroyWindow(second);
    unsigned char byte = 'x';
    // `passed` lists the error codes that must reach recordError, in order; an empty list means
    // the error is dropped.
    struct Case {
        const char* what;
        std::function<void()> request;
        std::vector<int> passed;
    };
    const Case cases[] = {
        {"a property on a requester's window that has gone",
         [&] { XChangeProperty(display, gone, XA_STRING, XA_STRING, 8, PropModeReplace, &byte, 1); }, {}},
        {"the answer's event to it",
         [&] {
             XEvent event{};
             event.xselection.type = SelectionNotify;
             XSendEvent(display, gone, False, NoEventMask, &event);
         },
         {}},
        {"a watch on it", [&] { XSelectInput(display, gone, PropertyChangeMask); }, {}},
        {"mapping it: no request of an answer", [&] { XMapWindow(display, gone); }, {BadWindow}},
        {"a property on a gone window of the game's own",
         [&] { XChangeProperty(display, secondGone, XA_STRING, XA_STRING, 8, PropModeReplace, &byte, 1); },
         {BadWindow}},
        {"a bad property name on the game's window",
         [&] { XChangeProperty(display, xWindowOf(window), 0x7FFFFFF, XA_STRING, 8, PropModeReplace, &byte, 1); },
         {BadAtom}},
    };
    for (const Case& c : cases) {
        recorded.clear();
        c.request();
        // X requests return at once and their errors arrive later. Without this round trip an
        // error would be missed, or be counted for the next case.
        XSync(display, False);
        EXPECT_EQ(recorded, c.passed) << c.what;
    }
}

TEST_F(X11Trap, AnsweringARequesterThatNamedNoPropertyRaisesNothing) {
    ASSERT_EQ(SDL_SetClipboardText("code"), 0);
    // SDL owns the selection after the call above; this tells the session which text the game has
    // put there.
    session->clipboardSet("code");
    Requester old;
    Atom utf8 = atom(old.display, "UTF8_STRING");
    // SDL writes the answer into property None: BadAtom, the requester's doing.
    Property p = old.convert(utf8, None, CurrentTime, [&] { pump(); });
    EXPECT_FALSE(p.answered);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty vector.
    EXPECT_TRUE(recorded.empty()) << "error " << recorded.front();
    // The trap is over with the answer: the same error made by the game passes on.
    pump();
    unsigned char byte = 'x';
    // The window and the type are valid, so the property None is the one thing the server can
    // object to.
    XChangeProperty(display, xWindowOf(window), None, XA_STRING, 8, PropModeReplace, &byte, 1);
    XSync(display, False);
    EXPECT_EQ(recorded, std::vector<int>{BadAtom});
}

TEST_F(X11Trap, OursStaysInAfterSdlsOwnHandlerSwaps) {
    // Calls around which SDL 2 puts its own handler in, then back.
    SDL_SetWindowPosition(window, 30, 40);
    SDL_SetWindowSize(window, 60, 50);
    SDL_SetWindowBordered(window, SDL_FALSE);
    pump();
    Window gone = goneWindow();
    unsigned char byte = 'x';
    XChangeProperty(display, gone, XA_STRING, XA_STRING, 8, PropModeReplace, &byte, 1);
    XSync(display, False);
    // Had a swap left recordError installed directly, the BadWindow would be listed here.
    EXPECT_TRUE(recorded.empty());
}

// A child of ours that has not ended, the keeper among them.
bool childRuns() { return waitpid(-1, nullptr, WNOHANG) == 0; }

TEST_F(X11Trap, KeepsOnlyATextOfTheGamesThatItStillOwns) {
    Requester other;
    Atom clipboard = atom(display, "CLIPBOARD");
    // An ASSERT that fails in the lambda leaves only the lambda; the test goes on.
    auto copy = [&](const char* text) {
        ASSERT_EQ(SDL_SetClipboardText(text), 0);
        session->clipboardSet(text);
    };
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const Case nothing[] = {
        {"nothing copied", [] {}},
        {"the clipboard cleared", [&] { copy(""); }},
        {"the code replaced by another program's copy",
         [&] {
             copy("code");
             XSetSelectionOwner(other.display, clipboard, other.window, CurrentTime);
             // The server has changed the owner by the time this returns, so keepClipboard already
             // meets the new one. SDL's events are not pumped in between.
             XSync(other.display, False);
         }},
    };
    for (const Case& c : nothing) {
        c.before();
        session->keepClipboard();
        // With no child at all waitpid returns -1, which childRuns reports as false too.
        EXPECT_FALSE(childRuns()) << c.what;
    }
    copy("code");
    // Noted before the keeper takes over, to show below that the owner has really changed.
    Window sdlOwner = XGetSelectionOwner(display, clipboard);
    session->keepClipboard();
    ASSERT_TRUE(childRuns());
    // It owns the clipboard once keepClipboard returns, on a connection of its own.
    Window keeperOwner = XGetSelectionOwner(other.display, clipboard);
    EXPECT_NE(keeperOwner, sdlOwner);
    EXPECT_NE(keeperOwner, static_cast<Window>(None));
    // The empty `serve` is enough: the keeper answers from its own process.
    EXPECT_EQ(other.convert(atom(other.display, "UTF8_STRING"), atom(other.display, "INTO"), CurrentTime, [] {}).bytes,
              (std::vector<unsigned char>{'c', 'o', 'd', 'e'}));
    // Taking the selection away is what makes the keeper end; the waitpid below blocks until it
    // has, then checks for a clean exit code.
    XSetSelectionOwner(other.display, clipboard, other.window, CurrentTime);
    XSync(other.display, False);
    int status = -1;
    ASSERT_GT(waitpid(-1, &status, 0), 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(X11TrapDeath, TheGamesOwnErrorStillEndsTheProgramThroughSdlsHandler) {
    // In this style the child starts the test program afresh and runs the test in it, so it
    // inherits no X connection or SDL state. That is why the statement sets up everything itself.
    // Its exit(0) is reached only if the error was swallowed, and then fails the expected code 1.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            SDL_Init(SDL_INIT_VIDEO);
            SDL_Window* window = SDL_CreateWindow("trap", 0, 0, 40, 30, SDL_WINDOW_SHOWN);
            tk::X11Session session(window);
            unsigned char byte = 'x';
            Display* display = displayOf(window);
            XChangeProperty(display, xWindowOf(window), 0x7FFFFFF, XA_STRING, 8, PropModeReplace, &byte, 1);
            XSync(display, False);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "BadAtom");
}

// ---- The clipboard's keeper

class Keeper : public ::testing::Test {
protected:
    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        keeper = std::make_unique<tk::ClipboardKeeper>(display, text);
        ASSERT_TRUE(keeper->owns());
    }
    void TearDown() override {
        // The keeper works on `display`, so it goes before the connection closes.
        keeper.reset();
        XCloseDisplay(display);
    }

    // The owner's turn: fetches all that the server has for the keeper and handles it, never
    // blocking, because XNextEvent runs only while events are pending.
    void serve() {
        XSync(display, False);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            keeper->handle(event);
        }
    }

    // Keeper and requester share this thread; convert calls serve() between its checks so that the
    // keeper can answer.
    Property ask(Requester& r, const char* target, Atom property, Time time = CurrentTime) {
        return r.convert(atom(r.display, target), property, time, [&] { serve(); });
    }

    // The literal is split because a hex escape takes every hex digit that follows: "\x9fe" would
    // be read as one number.
    const std::string text = "Gr\xc3\xbc\xc3\x9f" "e QV1 \xe2\x82\xac";
    Display* display = nullptr;
    std::unique_ptr<tk::ClipboardKeeper> keeper;
};

// Turns char into unsigned char, so that bytes from 0x80 up compare equal to what the server
// returned.
std::vector<unsigned char> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(Keeper, AnswersTheTextInTheTargetsItNamesAndRefusesOthers) {
    Requester r;
    Atom into = atom(r.display, "INTO");
    Property utf8 = ask(r, "UTF8_STRING", into);
    EXPECT_EQ(utf8.type, atom(r.display, "UTF8_STRING"));
    EXPECT_EQ(utf8.bytes, bytesOf(text));
    Property latin1 = ask(r, "STRING", into);
    EXPECT_EQ(latin1.type, XA_STRING);
    // Each two-byte letter shrinks to one byte, c3 bc to fc and c3 9f to df, and the three-byte
    // sign at the end becomes a single question mark.
    EXPECT_EQ(latin1.bytes, bytesOf("Gr\xfc\xdf" "e QV1 ?"));
    Property time = ask(r, "TIMESTAMP", into);
    EXPECT_EQ(time.type, XA_INTEGER);
    EXPECT_EQ(time.longs, std::vector<long>{static_cast<long>(keeper->acquired())});
    // CurrentTime is 0 and would tell a requester nothing; the request timed one before acquired()
    // below also needs a real server time.
    EXPECT_NE(keeper->acquired(), CurrentTime);
    Property targets = ask(r, "TARGETS", into);
    EXPECT_EQ(targets.type, XA_ATOM);
    std::vector<long> named;
    for (const char* t : {"TARGETS", "MULTIPLE", "TIMESTAMP", "UTF8_STRING", "STRING"}) {
        named.push_back(static_cast<long>(atom(r.display, t)));
    }
    // Compares element by element, so the order of the answered targets counts as well.
    EXPECT_EQ(targets.longs, named);
    for (const char* other : {"text/html", "image/png", "PIXMAP", "SAVE_TARGETS"}) {
        EXPECT_FALSE(ask(r, other, into).answered) << other;
    }
    // A request timed before the keeper took the selection is for an owner that has gone.
    EXPECT_FALSE(ask(r, "UTF8_STRING", into, keeper->acquired() - 1).answered);
    // A client older than ICCCM names no property: the answer goes into the target's name.
    Property old = ask(r, "UTF8_STRING", None);
    EXPECT_TRUE(old.answered);
    EXPECT_EQ(old.bytes, bytesOf(text));
}

TEST_F(Keeper, AnswersMultipleTargetsPairByPair) {
    Requester r;
    Atom first = atom(r.display, "FIRST");
    Atom second = atom(r.display, "SECOND");
    Atom list = atom(r.display, "LIST");
    // Target and property alternate: the first pair can be answered, the second names a target the
    // keeper refuses. They are longs because Xlib takes format 32 data that way.
    const long pairs[] = {static_cast<long>(atom(r.display, "UTF8_STRING")), static_cast<long>(first),
                          static_cast<long>(atom(r.display, "text/html")), static_cast<long>(second)};
    // The list must be on the window before the request goes out; one connection keeps that order.
    // The final 4 counts items, not pairs or bytes.
    XChangeProperty(r.display, r.window, list, atom(r.display, "ATOM_PAIR"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs), 4);
    Property answer = ask(r, "MULTIPLE", list);
    ASSERT_TRUE(answer.answered);
    // The list comes back with the refused pair's property set to None, while its target stays.
    EXPECT_EQ(answer.longs, (std::vector<long>{pairs[0], pairs[1], pairs[2], None}));
    // ask() has read only the list; each converted text lies in the property its pair named.
    EXPECT_EQ(r.read(first).bytes, bytesOf(text));
    EXPECT_FALSE(r.read(second).answered);
}

TEST_F(Keeper, GivesUpOnAManagerThatDoesNotAnswerAndKeepsTheText) {
    EXPECT_FALSE(keeper->handOver(200));  // no manager at all
    // Owns the manager's selection but never reads its events, so the hand-over can end only by
    // its time limit.
    Requester manager;
    XSetSelectionOwner(manager.display, atom(manager.display, "CLIPBOARD_MANAGER"), manager.window, CurrentTime);
    XSync(manager.display, False);
    EXPECT_FALSE(keeper->handOver(200));
    EXPECT_TRUE(keeper->owns());
    Requester r;
    EXPECT_EQ(ask(r, "UTF8_STRING", atom(r.display, "INTO")).bytes, bytesOf(text));
}

// A clipboard manager in a process of its own: answers SAVE_TARGETS once it has fetched the text
// from the owner, as UTF8_STRING, and tells what it got through `out`; it leaves CLIPBOARD alone.
pid_t startManager(int out) {
    // Holds the parent back until the child owns CLIPBOARD_MANAGER; otherwise handOver could run
    // too early and find no manager.
    int ready[2];
    if (pipe(ready) != 0) return -1;
    pid_t pid = fork();
    // Taken by the parent and also after a failed fork. With the write end closed here, read
    // returns 0 if nobody is left to write, and the result becomes -1.
    if (pid != 0) {
        close(ready[1]);
        char byte = 0;
        if (read(ready[0], &byte, 1) != 1) pid = -1;
        close(ready[0]);
        return pid;
    }
    // Opened after the fork, as two processes must not share one X connection.
    Requester manager;
    Display* d = manager.display;
    XSetSelectionOwner(d, atom(d, "CLIPBOARD_MANAGER"), manager.window, CurrentTime);
    XSync(d, False);
    if (write(ready[1], "1", 1) != 1) _exit(1);
    XEvent event;
    do {
        XNextEvent(d, &event);
    } while (event.type != SelectionRequest || event.xselectionrequest.target != atom(d, "SAVE_TARGETS"));
    XSelectionRequestEvent save = event.xselectionrequest;
    // The owner is in the parent process and answers from within handOver, so there is nothing to
    // serve here.
    Property text = manager.convert(atom(d, "UTF8_STRING"), atom(d, "SAVED"), save.time, [] {});
    // Sent only after the text has been fetched: this reply is the confirmation handOver waits
    // for.
    XEvent reply = tk::answerTo(save, save.property);
    XSendEvent(d, save.requestor, False, NoEventMask, &reply);
    XSync(d, False);
    if (write(out, text.bytes.data(), text.bytes.size()) < 0) _exit(1);
    // Leaves without the exit handlers and destructors copied from the test process.
    _exit(0);
}

TEST_F(Keeper, HandsTheTextToAManagerThatConfirms) {
    int got[2];
    ASSERT_EQ(pipe(got), 0);
    pid_t manager = startManager(got[1]);
    // While the parent held a write end, the reading loop below would never see the end of the
    // pipe.
    close(got[1]);
    ASSERT_GT(manager, 0);
    // While it waits for the confirmation it must also answer the manager's request for the text,
    // or neither side would get any further.
    EXPECT_TRUE(keeper->handOver(5000));
    std::string saved;
    char buffer[256];
    for (ssize_t n; (n = read(got[0], buffer, sizeof buffer)) > 0;) saved.append(buffer, static_cast<std::size_t>(n));
    close(got[0]);
    EXPECT_EQ(saved, text);
    int status = -1;
    waitpid(manager, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(Keeper, EndsWhenAnotherProgramTakesTheClipboard) {
    Requester r;
    XSetSelectionOwner(r.display, atom(r.display, "CLIPBOARD"), r.window, CurrentTime);
    XSync(r.display, False);
    XEvent event;
    // Blocks until an event comes; the type check also shows that setting up the keeper left no
    // other event in the queue.
    XNextEvent(display, &event);
    EXPECT_EQ(event.type, SelectionClear);
    // A false from handle tells its caller that the keeper's work is over.
    EXPECT_FALSE(keeper->handle(event));
    EXPECT_FALSE(keeper->owns());
}

TEST(Latin1, KeepsWhatLatin1HoldsAndMarksTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"QV1.18x5x31", "QV1.18x5x31"},
        {"caf\xc3\xa9 \xc3\xbf", "caf\xe9 \xff"},
        {"\xe2\x82\xac \xf0\x9f\x8e\xb2", "? ?"},  // beyond Latin-1
        {"\xff\xfe", "??"},                         // not UTF-8
        {"\xc1\x81 \xe0\x81\x81", "?? ???"},         // overlong forms of 'A'
        {"a\xc3", "a?"},                             // cut short
        {"\xc3(", "?("},                             // a lead without its follower
    };
    for (const auto& [utf8, latin1] : cases) EXPECT_EQ(tk::latin1Of(utf8), latin1) << utf8;
}

}  // namespace
