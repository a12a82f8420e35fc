// sdl_render_test.cpp: the SDL backend paints and feeds a small form and its message box, read back as pixels.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/sdl/message_dialog.h"
#include "toolkit/sdl/sdl_platform.h"

namespace {

// The channels are ints so that operator<< prints numbers; 8-bit members would stream as
// characters.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

// gtest finds this through argument-dependent lookup and prints a failed comparison as "rgb(0, 0,
// 96)" rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb rgbOf(tk::Color c) { return {tk::red(c), tk::green(c), tk::blue(c)}; }

// The tolerance is inclusive and applies to each channel on its own, so with 8 a pixel may be off
// by 8 in red, green and blue at once.
bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A 24-bit BMP, stored bottom-up as BMPs are, so a picture drawn upside down shows.
std::vector<std::uint8_t> makeBmp(int w, int h, const std::function<tk::Color(int, int)>& pixel) {
    // BMP rows are padded to a multiple of four bytes. A width of 4 needs 12 bytes and stays at
    // (12 + 3) / 4 * 4 = 12; a width of 5 needs 15 and grows to 16.
    int stride = (w * 3 + 3) / 4 * 4;
    // The vector starts zeroed, which supplies the row padding and the header fields not set
    // below, such as "no compression". A 4 by 4 picture takes 54 + 48 = 102 bytes.
    std::vector<std::uint8_t> b(54 + static_cast<std::size_t>(stride * h));
    // Writes the value low byte first, the order BMP headers use, whatever the byte order of the
    // host. The caller keeps at + 3 inside the vector.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    // A positive height is what declares the rows bottom-up, so it must agree with the flipped row
    // offset in the pixel loop.
    put32(22, static_cast<std::uint32_t>(h));
    // The plane count and the bits per pixel are 16-bit fields; both values fit the low byte, and
    // the high byte is already zero.
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            tk::Color c = pixel(x, y);
            // Flips the rows: with h = 4 and a stride of 12, the top row y = 0 starts at 54 + 36 =
            // 90 and the bottom row y = 3 at 54.
            std::size_t at = 54 + static_cast<std::size_t>((h - 1 - y) * stride + 3 * x);
            // A 24-bit BMP stores blue first, then green, then red.
            b[at] = tk::blue(c);
            b[at + 1] = tk::green(c);
            b[at + 2] = tk::red(c);
        }
    }
    return b;
}

// Meant for coordinates 0 to 3, where red and green run through 40, 100, 160 and 220. At 4 the sum
// would be 280, past what a channel holds, so a larger picture needs another formula.
tk::Color gridColor(int x, int y) { return tk::rgb(40 + 60 * x, 40 + 60 * y, 200); }

tk::Color quadColor(bool right, bool bottom) {
    static constexpr tk::Color kQuads[2][2] = {{tk::rgb(255, 0, 0), tk::rgb(0, 255, 0)},
                                               {tk::rgb(0, 0, 255), tk::rgb(255, 255, 255)}};
    // The bools index as 0 and 1, bottom first: quadColor(true, false) is row 0, column 1, the
    // green top right quarter.
    return kQuads[bottom][right];
}

// Every pixel of a 4 by 4 picture is its own colour.
const tk::Picture& grid() {
    // Built on the first call and shared by the tests after it. The bytes are declared before the
    // picture, so at exit they are destroyed after it.
    static const std::vector<std::uint8_t> bytes = makeBmp(4, 4, gridColor);
    static const tk::Picture picture = tk::loadPicture(bytes);
    return picture;
}

// A 4 by 4 picture in four one-coloured quarters.
const tk::Picture& quads() {
    static const std::vector<std::uint8_t> bytes =
        makeBmp(4, 4, [](int x, int y) { return quadColor(x >= 2, y >= 2); });
    static const tk::Picture picture = tk::loadPicture(bytes);
    return picture;
}

// No colour of the two test pictures or of the shape equals this, so a pixel painted outside its
// box, or one left unpainted, shows up in a comparison.
constexpr tk::Color kBack = tk::rgb(0, 0, 96);
constexpr tk::Color kYellow = tk::rgb(255, 255, 0);
constexpr Rgb kFace{192, 192, 192};

// Controls are placed in twips while the checks count pixels. The form's 8700 by 6285 twips must
// come out as 580 by 419 pixels, which is 15 twips to the pixel, so twips(100) is 1500.
float twips(int pixels) { return static_cast<float>(pixels * tk::kTwipsPerPixel); }

// A rectangle in pixels, half-open as contains() has it: x = 101 with w = 10 covers columns 101 to
// 110, and 111 is already outside.
struct Box {
    int x;
    int y;
    int w;
    int h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// gtest builds a new fixture for each test, so a test may move focus, hide controls or swap
// pictures without disturbing the next. The tests repeat the control positions as plain pixel
// numbers, so moving a control here means changing those too.
class SdlRender : public ::testing::Test {
protected:
    // Runs before the first fixture, and so before an SdlPlatform exists and the video driver is
    // chosen. The final 0 keeps a value already in the environment, so the tests can be run on
    // another driver from outside.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    SdlRender() {
        form.backColor = kBack;
        form.icon = grid();
        label.setCaption("Level:");
        label.font = {12, true};
        label.foreColor = kYellow;
        label.backColor = tk::rgb(0, 0, 0);
        label.alignment = tk::Align::Right;
        button.font = {8.25f, false};
        // The twin must match the button's font exactly, because the button test compares the two
        // pixel by pixel and puts the difference down to the underline.
        twin.font = button.font;
        check.font = button.font;
        check.setValue(1);
        shape.setFillColor(tk::rgb(200, 40, 60));
        image.setPicture(grid());
    }

    // Shows the form and lets it handle what waits, which paints the frame.
    void frame() {
        form.show();
        form.doEvents();
    }

    // Reads one pixel of the window as it stands after the last paint. The surface is fetched
    // again on each call, so no stale pointer is kept across a repaint. There is no bounds check:
    // x and y must lie inside the window.
    Rgb at(int x, int y) const {
        SDL_Surface* s = platform.windowSurface();
        std::uint32_t pixel = 0;
        // Rows are stepped by pitch, since a surface row may be longer than its pixels. memcpy
        // takes just the bytes of this pixel and avoids a misaligned read.
        std::memcpy(&pixel, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return {r, g, b};
    }

    // The pixels of `box` and of a ring `margin` wide around it: inside must be inside(x, y), outside the form's back.
    void expectBox(Box box, int margin, const std::function<Rgb(int, int)>& inside) const {
        int wrong = 0;
        for (int y = box.y - margin; y < box.y + box.h + margin; ++y) {
            for (int x = box.x - margin; x < box.x + box.w + margin; ++x) {
                // The callback gets coordinates relative to the box, so for a box at 101,37 the
                // pixel 104,39 is asked for as (3, 2).
                Rgb want = box.contains(x, y) ? inside(x - box.x, y - box.y) : rgbOf(kBack);
                // The increment sits behind the &&, so each wrong pixel is counted but just the
                // first five are printed; a wholly wrong window would otherwise give hundreds of
                // thousands of messages.
                if (at(x, y) != want && ++wrong <= 5) ADD_FAILURE() << "at " << x << "," << y << ": " << at(x, y);
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // The order of these members matters: the form is built on the platform and the controls on
    // the form, and destruction runs the other way, so controls go before the form and the form
    // before the platform.
    tk::SdlPlatform platform;
    tk::Form form{platform, 8700, 6285};
    tk::Label label{form, twips(300), twips(40), twips(100), twips(40)};
    tk::Button button{form, twips(400), twips(100), twips(89), twips(25), "New &Game"};
    // Same column, size and font as the button, 40 pixels lower, and the same caption without the
    // '&'.
    tk::Button twin{form, twips(400), twips(140), twips(89), twips(25), "New Game"};
    tk::CheckBox check{form, twips(400), twips(180), twips(65), twips(17), "Sound"};
    tk::Shape shape{form, twips(20), twips(30), twips(30), twips(10)};
    // Its box covers pixels 100 to 109 across and 20 to 29 down, larger than the 4 by 4 picture in
    // it; the mouse cases below aim at this area.
    tk::Image image{form, twips(100), twips(20), twips(10), twips(10)};
};

// ---- The window

TEST_F(SdlRender, WindowHasTheClientSizeAndTheCaption) {
    // The caption is set once before the window is shown and once after, since the first has to be
    // carried into the new window and the second has to change an existing one.
    form.setCaption("before");
    frame();
    ASSERT_NE(platform.window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(platform.window()), "before");
    form.setCaption("after");
    EXPECT_STREQ(SDL_GetWindowTitle(platform.window()), "after");
    // 8700 / 15 = 580 and 6285 / 15 = 419: the form's size is that of the client area.
    EXPECT_EQ(platform.windowSurface()->w, 580);
    EXPECT_EQ(platform.windowSurface()->h, 419);
    EXPECT_EQ(SDL_GetWindowFlags(platform.window()) & SDL_WINDOW_RESIZABLE, 0u);
}

// ---- Pictures and shapes

TEST_F(SdlRender, PictureStandsAtItsPixelsClippedToItsBox) {
    // The boxes are larger than the picture, smaller than it and exactly its size. They stand far
    // enough apart, and from the fixture's controls, that the two-pixel rings checked around them
    // hold nothing but the form's back colour.
    struct Case {
        Box box;
    } cases[] = {{{101, 37, 10, 9}}, {{131, 37, 3, 2}}, {{151, 37, 4, 4}}};
    // The images live on the heap, so their addresses hold while the vector grows, and they are
    // destroyed at the end of the test, before the fixture's form.
    std::vector<std::unique_ptr<tk::Image>> images;
    for (const Case& c : cases) {
        images.push_back(
            std::make_unique<tk::Image>(form, twips(c.box.x), twips(c.box.y), twips(c.box.w), twips(c.box.h)));
        images.back()->setPicture(grid());
    }
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.w << "x" << c.box.h);
        // Without stretch the picture keeps its size at the top left. In the 10 by 9 box, pixels
        // from 4 on show the form's back; in the 3 by 2 box the third and fourth rows and the last
        // column are cut off.
        expectBox(c.box, 2, [](int x, int y) { return x < 4 && y < 4 ? rgbOf(gridColor(x, y)) : rgbOf(kBack); });
    }
}

TEST_F(SdlRender, StretchedPictureIsScaledToItsBox) {
    // The boxes enlarge by different factors across and down, shrink to one pixel per quarter, and
    // use an odd size, where the middle falls inside a pixel.
    struct Case {
        Box box;
    } cases[] = {{{101, 60, 40, 20}}, {{151, 60, 10, 30}}, {{171, 60, 2, 2}}, {{181, 60, 21, 21}}};
    std::vector<std::unique_ptr<tk::Image>> images;
    for (const Case& c : cases) {
        images.push_back(
            std::make_unique<tk::Image>(form, twips(c.box.x), twips(c.box.y), twips(c.box.w), twips(c.box.h)));
        images.back()->setPicture(quads());
        images.back()->setStretch(true);
    }
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.w << "x" << c.box.h);
        const Box& b = c.box;
        // The quarters' own pixels; the seams between them may blend.
        for (int qy = 0; qy < 2; ++qy) {
            for (int qx = 0; qx < 2; ++qx) {
                // Samples the first, an inner and the last column of the quarter. For a box 40
                // wide that is 0, 10 and 19 on the left and 20, 30 and 39 on the right. For the
                // box 2 wide the three fall together on the quarter's single pixel.
                for (int x : {b.x + qx * (b.w / 2), b.x + qx * (b.w / 2) + b.w / 4, b.x + (qx + 1) * (b.w / 2) - 1}) {
                    for (int y :
                         {b.y + qy * (b.h / 2), b.y + qy * (b.h / 2) + b.h / 4, b.y + (qy + 1) * (b.h / 2) - 1}) {
                        // With an odd size the centre column or row belongs to both halves: at 21
                        // the halves are 10 wide, and column 10 may hold a blend of two colours.
                        if (b.w % 2 && x - b.x == b.w / 2) continue;
                        if (b.h % 2 && y - b.y == b.h / 2) continue;
                        Rgb want = rgbOf(quadColor(qx == 1, qy == 1));
                        EXPECT_TRUE(near(at(x, y), want, 8)) << "at " << x << "," << y << ": " << at(x, y);
                    }
                }
            }
        }
        // The lines just outside the box, corners included, must keep the back colour, which
        // catches scaling that overruns by one pixel.
        for (int x = b.x - 1; x <= b.x + b.w; ++x) {
            EXPECT_EQ(at(x, b.y - 1), rgbOf(kBack));
            EXPECT_EQ(at(x, b.y + b.h), rgbOf(kBack));
        }
        for (int y = b.y; y < b.y + b.h; ++y) {
            EXPECT_EQ(at(b.x - 1, y), rgbOf(kBack));
            EXPECT_EQ(at(b.x + b.w, y), rgbOf(kBack));
        }
    }
}

TEST_F(SdlRender, NewPictureReplacesTheOld) {
    // The old picture has to be painted once first, or the test would not show that a later
    // setPicture() brings a repaint.
    frame();
    image.setPicture(quads());
    form.doEvents();
    EXPECT_EQ(at(100, 20), rgbOf(quadColor(false, false)));
    // The far corner of the 4 by 4 picture, white in quads(); checking both corners shows that the
    // new picture has arrived whole and the right way up.
    EXPECT_EQ(at(103, 23), rgbOf(quadColor(true, true)));
}

TEST_F(SdlRender, ShapeFillsExactlyItsRectangle) {
    frame();
    expectBox({20, 30, 30, 10}, 3, [](int, int) { return Rgb{200, 40, 60}; });
}

TEST_F(SdlRender, HiddenControlsPaintNothing) {
    // Paints the controls first, so that hiding them must also clear the pixels they left behind.
    frame();
    for (tk::Control* c : std::initializer_list<tk::Control*>{&label, &button, &twin, &check, &shape, &image})
        c->setVisible(false);
    form.doEvents();
    // The box is the whole client area, so the margin has to be 0: a ring around it would read
    // outside the surface.
    expectBox({0, 0, 580, 419}, 0, [](int, int) { return rgbOf(kBack); });
}

// ---- Text

bool yellowish(Rgb c) { return c.r > 96 && c.g > 96 && c.b < 64; }

TEST_F(SdlRender, LabelTextStaysInItsBoxWhereItsAlignmentPutsIt) {
    // The 100-pixel boxes leave room to tell the alignments apart; the 30-pixel ones are tight, to
    // show that text does not spill over either side.
    struct Case {
        tk::Align align;
        int width;
    } cases[] = {{tk::Align::Left, 100},
                 {tk::Align::Center, 100},
                 {tk::Align::Right, 100},
                 {tk::Align::Right, 30},
                 {tk::Align::Left, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << static_cast<int>(c.align) << ", width " << c.width);
        // The probe lives for one round of the loop, so the next case starts without the text of
        // this one.
        tk::Label probe(form, twips(300), twips(240), twips(c.width), twips(40));
        probe.setCaption("Level:");
        probe.font = {12, true};
        probe.foreColor = kYellow;
        probe.backColor = tk::rgb(0, 0, 0);
        probe.alignment = c.align;
        // The fixture's label shows the same yellow text elsewhere in the window, and its pixels
        // would be counted as outside.
        label.setVisible(false);
        frame();
        Box box{300, 240, c.width, 40};
        // The starting values lie beyond the window, so the first yellow pixel inside the box
        // replaces them.
        int minX = 9999, maxX = -1, minY = 9999, count = 0, outside = 0;
        for (int y = 0; y < 419; ++y) {
            for (int x = 0; x < 580; ++x) {
                if (!yellowish(at(x, y))) continue;
                if (!box.contains(x, y)) {
                    ++outside;
                    continue;
                }
                ++count;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
            }
        }
        EXPECT_EQ(outside, 0);
        // Fatal, because without enough text pixels the extremes below would still be their
        // starting values or mean little.
        ASSERT_GT(count, 40);
        switch (c.align) {
        case tk::Align::Left:
            EXPECT_LE(minX - box.x, 2);
            break;
        case tk::Align::Right:
            // The last column of the box is x + w - 1, 399 for the wide case, and the ink may end
            // up to two pixels short of it.
            EXPECT_LE(box.x + box.w - 1 - maxX, 2);
            break;
        case tk::Align::Center:
            // Compares doubled centres to stay in whole numbers: for x = 300 and w = 100 the ink's
            // two ends should add up to 699. A tolerance of 3 on the sum allows the centre to be
            // 1.5 pixels off.
            EXPECT_NEAR(minX + maxX, 2 * box.x + box.w - 1, 3);
            break;
        }
        // Top-aligned: the capitals start a few pixels down, not in the middle of a tall box.
        EXPECT_LE(minY - box.y, 6);
    }
}

TEST_F(SdlRender, NewCaptionOrFontShowsTheNewText) {
    // The label is right-aligned, so its text widens to the left.
    auto leftmostYellow = [this] {
        for (int x = 300; x < 400; ++x) {
            for (int y = 40; y < 80; ++y) {
                if (yellowish(at(x, y))) return x;
            }
        }
        return -1;
    };
    label.setCaption("1");
    frame();
    int one = leftmostYellow();
    label.setCaption("1000");
    form.doEvents();
    int big = leftmostYellow();
    label.font = {8.25f, false};
    // The font is assigned directly, and the test then asks for the repaint itself; after
    // setCaption() above, doEvents() alone has to be enough.
    form.invalidate();
    form.doEvents();
    int small = leftmostYellow();
    ASSERT_GT(one, 0);
    // Three more digits must move the left end well to the left, and the smaller font must move it
    // back to the right. A text image kept from an earlier caption or font would leave the ends
    // where they were.
    EXPECT_GT(one - big, 15);
    EXPECT_GT(small - big, 6);
}

TEST_F(SdlRender, ButtonIsRaisedGreyWithItsAccessKeyUnderlined) {
    // Its caption is the twin's, in other colours.
    tk::Button disabled{form, twips(400), twips(220), twips(89), twips(25), "New Game"};
    disabled.font = button.font;
    disabled.setEnabled(false);
    frame();
    const Box b{400, 100, 89, 25};
    // Three pixels in is past the two-pixel bevel and still clear of the caption, so this is plain
    // face.
    EXPECT_EQ(at(b.x + 3, b.y + 3), kFace);
    // Samples at 2, 44 and 86 of 89 keep away from the corners, where the light and dark edges
    // meet.
    for (int i : {2, b.w / 2, b.w - 3}) {
        EXPECT_EQ(at(b.x + i, b.y), (Rgb{255, 255, 255}));
        EXPECT_EQ(at(b.x + i, b.y + 1), (Rgb{223, 223, 223}));
        EXPECT_EQ(at(b.x + i, b.y + b.h - 1), (Rgb{0, 0, 0}));
        EXPECT_EQ(at(b.x + i, b.y + b.h - 2), (Rgb{128, 128, 128}));
    }
    for (int i : {2, b.h / 2, b.h - 3}) {
        EXPECT_EQ(at(b.x, b.y + i), (Rgb{255, 255, 255}));
        EXPECT_EQ(at(b.x + b.w - 1, b.y + i), (Rgb{0, 0, 0}));
    }

    // The twin below has the same caption without '&': the two differ by the underline alone,
    // one row of dark pixels under the G, which stands right of "New ".
    int row = -1, first = 9999, last = -1, count = 0, textLeft = 9999, textRight = -1;
    for (int y = 0; y < b.h; ++y) {
        for (int x = 0; x < b.w; ++x) {
            Rgb plain = at(b.x + x, 140 + y);
            // Skips three pixels on each side so that the bevel is not taken for text.
            if (y > 2 && y < b.h - 3 && x > 2 && x < b.w - 3 && plain != kFace) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
            }
            if (at(b.x + x, b.y + y) == plain) continue;
            ++count;
            if (row < 0) row = y;
            EXPECT_EQ(y, row) << "a second row differs";
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    ASSERT_GT(count, 0) << "no underline";
    // The differing pixels lie in one row, so they are gapless exactly when their count equals
    // their span: columns 40 to 46 would have to give 7.
    EXPECT_EQ(count, last - first + 1) << "the underline has gaps";
    EXPECT_GE(count, 5);
    EXPECT_LE(count, 12);
    // The G comes after "New ", so the underline must begin more than a quarter of the way into
    // the text and end before its right edge.
    EXPECT_GT(first - textLeft, (textRight - textLeft) / 4);
    EXPECT_LT(last, textRight);
    // Text is centred down the face, so its top is as far from the top edge as its bottom from the bottom.
    EXPECT_GT(row, b.h / 2);
    EXPECT_LT(row, b.h - 3);

    // Disabled, the caption is grey over a white copy one pixel down and right, with no black.
    int grey = 0, white = 0, black = 0;
    for (int y = 223; y < 220 + b.h - 3; ++y) {
        for (int x = b.x + 3; x < b.x + b.w - 3; ++x) {
            Rgb c = at(x, y);
            grey += c == Rgb{128, 128, 128};
            white += c == Rgb{255, 255, 255};
            black += c == Rgb{0, 0, 0};
        }
    }
    EXPECT_GT(grey, 10);
    // The limit is lower than for grey because the grey text covers much of the white copy.
    EXPECT_GT(white, 3);
    EXPECT_EQ(black, 0);
}

TEST_F(SdlRender, FocusedButtonShowsADottedFrame) {
    // With the button alone in the tab order, showing the form gives it the focus.
    form.setTabOrder({&button});
    frame();
    ASSERT_EQ(form.focused(), &button);
    // The button's box taken in by four pixels on each side: 400 + 4, 100 + 4, 89 - 8 and 25 - 8.
    // Both sizes are odd, so the dots at even offsets fall on both ends of a side and the sides
    // agree at the corners.
    const Box dots{404, 104, 81, 17};
    for (int i = 0; i < dots.w; ++i) EXPECT_EQ(at(dots.x + i, dots.y), i % 2 ? kFace : (Rgb{0, 0, 0})) << "top, " << i;
    for (int i = 0; i < dots.h; ++i) {
        EXPECT_EQ(at(dots.x, dots.y + i), i % 2 ? kFace : (Rgb{0, 0, 0})) << "left, " << i;
        EXPECT_EQ(at(dots.x + dots.w - 1, dots.y + i), i % 2 ? kFace : (Rgb{0, 0, 0})) << "right, " << i;
    }
    EXPECT_EQ(at(400, 100), (Rgb{0, 0, 0}));  // the default button's frame
}

// ---- Input

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// state is the mask of buttons held during the move, not the button that changed.
SDL_Event motion(Uint32 state, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = state;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The modifiers travel in the event itself here, unlike mouse events, which have no field for them
// and depend on SDL_SetModState().
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

TEST_F(SdlRender, InputEventsReachTheForm) {
    std::string log;
    // Entries are joined by one space, so an expected string fixes the order of the calls as well
    // as their number.
    auto record = [&log](const std::string& what) { log += (log.empty() ? "" : " ") + what; };
    // The position arrives in twips from the image's own corner: a press at pixel 105,27 is (5, 7)
    // inside the image and is logged as 75,105.
    image.onMouseDown = [&](int b, int s, float x, float y) {
        record("down(" + std::to_string(b) + "," + std::to_string(s) + "," + std::to_string(static_cast<int>(x)) + "," +
               std::to_string(static_cast<int>(y)) + ")");
    };
    image.onMouseMove = [&](int b, int s, float, float) {
        record("move(" + std::to_string(b) + "," + std::to_string(s) + ")");
    };
    button.onClick = [&] { record("click"); };
    twin.onClick = [&] { record("twin"); };
    check.onClick = [&] { record("check"); };
    form.onUnload = [&](int& cancel) {
        record("unload");
        // Cancelling the unload keeps the form open, so the cases after it and the expose check at
        // the end still have a form to work on.
        cancel = 1;
    };
    // The check box comes first and so has the focus when the key cases begin; Tab then leads to
    // the button.
    form.setTabOrder({&check, &button, &twin});
    frame();
    ASSERT_EQ(form.focused(), &check);

    // The cases run in order on one form, and focus and pressed buttons carry over: "then the left
    // release" finishes the press of the case before it. In the expected text shift counts 1, ctrl
    // 2 and alt 4, so ctrl with alt is 6; buttons count 1, 2, 4, 8, 16 and 32, so left and right
    // held together are 3.
    struct Case {
        const char* name;
        SDL_Keymod held;
        std::vector<SDL_Event> events;
        const char* expected;
    } cases[] = {
        {"left with shift",
         KMOD_LSHIFT,
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 105, 27)},
         "down(1,1,75,105)"},
        {"right with ctrl and alt",
         static_cast<SDL_Keymod>(KMOD_RCTRL | KMOD_LALT),
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 20)},
         "down(2,6,0,0)"},
        {"middle", KMOD_NONE, {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 109, 29)}, "down(4,0,135,135)"},
        {"the side buttons",
         KMOD_NONE,
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 105, 25), mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, 100, 20),
          mouseButton(SDL_MOUSEBUTTONDOWN, 6, 100, 20)},
         "down(8,0,75,75) down(16,0,0,0) down(32,0,0,0)"},
        {"moving with two held", KMOD_LSHIFT, {motion(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 104, 24)}, "move(3,1)"},
        {"moving with the side buttons held", KMOD_NONE, {motion(SDL_BUTTON_X1MASK | SDL_BUTTON_X2MASK, 104, 24)},
         "move(24,0)"},
        {"moving with middle held", KMOD_NONE, {motion(SDL_BUTTON_MMASK, 104, 24)}, "move(4,0)"},
        {"alt and the access key", KMOD_NONE, {key(SDL_KEYDOWN, SDLK_g, KMOD_LALT)}, "click"},
        {"the access key alone", KMOD_NONE, {key(SDL_KEYDOWN, SDLK_g)}, ""},
        {"a held key repeating", KMOD_NONE, {key(SDL_KEYDOWN, SDLK_g, KMOD_LALT, 1)}, ""},
        {"space on the focused box", KMOD_NONE, {key(SDL_KEYDOWN, SDLK_SPACE), key(SDL_KEYUP, SDLK_SPACE)}, "check"},
        {"tab, then keypad enter", KMOD_NONE, {key(SDL_KEYDOWN, SDLK_TAB), key(SDL_KEYDOWN, SDLK_KP_ENTER)}, "click"},
        {"shift tab back to the box, then return",
         KMOD_NONE,
         {key(SDL_KEYDOWN, SDLK_TAB, KMOD_RSHIFT), key(SDL_KEYDOWN, SDLK_RETURN)},
         ""},
        // Mouse presses move the focus, so these come after the keys.
        {"a click on a button",
         KMOD_NONE,
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 440, 110),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 441, 111)},
         "click"},
        {"a side button on a button",
         KMOD_NONE,
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 440, 110),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 441, 111),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 441, 111)},
         ""},
        {"a right release after a left press",
         KMOD_NONE,
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 440, 110),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 441, 111)},
         ""},
        {"then the left release", KMOD_NONE, {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 441, 111)}, "click"},
        {"the close box", KMOD_NONE, {window(SDL_WINDOWEVENT_CLOSE)}, "unload"},
        {"a quit", KMOD_NONE, {quit()}, "unload"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Sets the modifier state that the mouse cases rely on. It is global to SDL and is reset
        // after pumpInput(), so it does not leak into the next case.
        SDL_SetModState(c.held);
        // Iterates by value because SDL_PushEvent() takes a non-const pointer; it returns 1 when
        // the event was queued.
        for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        platform.pumpInput(form);
        SDL_SetModState(KMOD_NONE);
        EXPECT_EQ(log, c.expected);
    }

    form.doEvents();
    // The form must be clean first, or the check after the expose event would prove nothing.
    ASSERT_FALSE(form.dirty());
    SDL_Event exposed = window(SDL_WINDOWEVENT_EXPOSED);
    SDL_PushEvent(&exposed);
    platform.pumpInput(form);
    EXPECT_TRUE(form.dirty());
}

TEST_F(SdlRender, WaitingLeavesTheEventForPumpInput) {
    int unloads = 0;
    form.onUnload = [&](int& cancel) {
        // Counting the calls tells apart an event merely seen while waiting from one delivered to
        // the form.
        ++unloads;
        cancel = 1;
    };
    // Handles what showing the window has queued, so that the first wait below finds nothing to
    // wake it.
    frame();
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };

    auto start = Clock::now();
    platform.waitForInput(0.05);
    // The limit is a little under the 0.05 seconds asked for, to allow for timer rounding.
    EXPECT_GE(seconds(start), 0.045) << "returned before the timeout with nothing waiting";

    SDL_Event e = quit();
    SDL_PushEvent(&e);
    start = Clock::now();
    // The event is already queued, so the wait must end early; the wide gap between 5 and 30
    // seconds keeps a slow machine from failing the test.
    platform.waitForInput(30);
    EXPECT_LT(seconds(start), 5.0);
    // Waiting must leave the event in the queue undelivered; the pumpInput() after it is what
    // turns it into an unload.
    EXPECT_EQ(unloads, 0);
    platform.pumpInput(form);
    EXPECT_EQ(unloads, 1);
}

// ---- The message box

// The same event addressed to a window.
SDL_Event to(Uint32 id, SDL_Event e) {
    // The window id sits in a different member of the event union for each type, so it is written
    // through the member that matches. Other types come back unchanged; a quit belongs to no
    // window.
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e.key.windowID = id;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e.button.windowID = id;
        break;
    case SDL_WINDOWEVENT:
        e.window.windowID = id;
        break;
    default:
        break;
    }
    return e;
}

// A failed ASSERT returns from this function alone, so the calling test carries on with the
// failure recorded.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

TEST_F(SdlRender, KeysOnReleaseAClickReleasedOnOkAndTheCloseBoxAnswer) {
    tk::SdlPainter& painter = platform.painter();
    // A throwaway dialog supplies the button's place. Each case below builds its dialog with the
    // same prompt and title, so the same coordinates apply.
    tk::Rect ok = tk::MessageDialog(painter, nullptr, "prompt", "title").okRect();
    const int inX = ok.x + ok.w / 2, inY = ok.y + ok.h / 2;
    // The events go straight to handle(), past the queue. An answer needs a press and its release,
    // both seen by the dialog. The click cases probe the edges of OK: ok.x + ok.w - 1 is the last
    // column on it, ok.x + ok.w the first one beside it.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        bool answered;
    } cases[] = {
        {"return", {key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYUP, SDLK_RETURN)}, true},
        {"keypad enter", {key(SDL_KEYDOWN, SDLK_KP_ENTER), key(SDL_KEYUP, SDLK_KP_ENTER)}, true},
        {"escape", {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)}, true},
        {"space", {key(SDL_KEYDOWN, SDLK_SPACE), key(SDL_KEYUP, SDLK_SPACE)}, true},
        {"return still held", {key(SDL_KEYDOWN, SDLK_RETURN)}, false},
        {"a release of a key pressed in another window", {key(SDL_KEYUP, SDLK_RETURN)}, false},
        {"another key", {key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYUP, SDLK_a)}, false},
        {"a click on OK",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, inX, inY),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, ok.x + ok.w - 1, ok.y)},
         true},
        {"a press on OK released beside it",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, inX, inY),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, ok.x + ok.w, inY)},
         false},
        {"a press beside OK released on it",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, ok.x - 1, inY),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, inX, inY)},
         false},
        {"a right click on OK",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, inX, inY),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, inX, inY)},
         false},
        {"the close box", {window(SDL_WINDOWEVENT_CLOSE)}, true},
        {"an expose", {window(SDL_WINDOWEVENT_EXPOSED)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so a key or button left pressed in one cannot complete an
        // answer in the next.
        tk::MessageDialog dialog(painter, nullptr, "prompt", "title");
        ASSERT_NE(dialog.window(), nullptr) << SDL_GetError();
        for (const SDL_Event& e : c.events) dialog.handle(e);
        EXPECT_EQ(dialog.answered(), c.answered);
    }
}

TEST_F(SdlRender, PromptLinesSplitAtCrLfAndEachShowsAboveTheDefaultButton) {
    tk::SdlPainter& painter = platform.painter();
    // The doubled line break must give an empty line rather than be swallowed.
    tk::MessageDialog dialog(painter, nullptr, "The first line is the longest of all.\r\nsecond\r\n\r\nlast", "Title");
    ASSERT_NE(dialog.window(), nullptr) << SDL_GetError();
    EXPECT_EQ(dialog.lines(),
              (std::vector<std::string>{"The first line is the longest of all.", "second", "", "last"}));
    EXPECT_STREQ(SDL_GetWindowTitle(dialog.window()), "Title");
    EXPECT_EQ(SDL_GetWindowFlags(dialog.window()) & SDL_WINDOW_RESIZABLE, 0u);
    dialog.present();

    SDL_Surface* s = SDL_GetWindowSurface(dialog.window());
    ASSERT_NE(s, nullptr);
    // Reads a pixel as at() does, but from the dialog's own surface. Dark means a channel sum
    // under 288, so black counts, while the mid grey of 128 (384) and the face grey of 192 (576)
    // do not.
    auto dark = [s](int x, int y) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return r + g + b < 3 * 96;
    };
    // Rows of ink above the button, grouped into lines of text: three, the empty one a gap.
    tk::Rect ok = dialog.okRect();
    int bands = 0, left = s->w, right = -1;
    bool inBand = false;
    for (int y = 0; y < ok.y; ++y) {
        bool ink = false;
        for (int x = 0; x < s->w; ++x) {
            if (!dark(x, y)) continue;
            ink = true;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        // A band is counted where ink begins after a row without any. The dots of the i's make no
        // band of their own, because taller letters on the same line fill the rows beneath them.
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    EXPECT_EQ(bands, 3);
    EXPECT_GT(left, 4) << "the text touches the left edge";
    EXPECT_LT(right, s->w - 5) << "the longest line does not fit";
    EXPECT_GT(right, s->w * 3 / 4) << "the window is far wider than its longest line";
    // OK is centred across, and wears the default button's dark frame around a raised face.
    EXPECT_LE(std::abs(ok.x + ok.w / 2 - s->w / 2), 1);
    EXPECT_TRUE(dark(ok.x, ok.y + ok.h / 2) && dark(ok.x + ok.w - 1, ok.y + ok.h / 2));
    EXPECT_FALSE(dark(ok.x + 1, ok.y + ok.h / 2)) << "no highlight inside the frame";
    int ink = 0;
    // Starts five pixels in, past the frame and raised edge, so that what is counted is the
    // caption.
    for (int y = ok.y + 5; y < ok.y + ok.h - 5; ++y) {
        for (int x = ok.x + 5; x < ok.x + ok.w - 5; ++x) ink += dark(x, y);
    }
    EXPECT_GT(ink, 10) << "no caption on the button";
}

// The game's loop runs inside the box: ticks go on, the game's window drops what the user does
// to it, the system's quit still reaches Unload, and the dialog's own keys answer it.
TEST_F(SdlRender, GameLoopServesTheWindowUntilTheBoxIsAnswered) {
    std::vector<std::string> log;
    button.onClick = [&] { log.push_back("click"); };
    form.onUnload = [&](int& cancel) {
        log.push_back("unload");
        cancel = 1;
    };
    tk::Timer timer{form, 20};
    int ticks = 0;
    Uint32 dialogId = 0;
    // Runs from inside messageBox(), which does not return until the box is answered, so the input
    // is pushed from here. An ASSERT in the lambda leaves the lambda only.
    timer.onTimer = [&] {
        ++ticks;
        const tk::MessageDialog* open = platform.dialog();
        ASSERT_NE(open, nullptr) << "a tick outside the box";
        Uint32 game = SDL_GetWindowID(platform.window());
        // Kept outside the lambda so that the test can look the window up by id after the box has
        // closed.
        dialogId = open->windowId();
        // The game's window gets a click on the button, Return and a close, none of which may
        // reach the form; the quit must, and it gives the single "unload" in the log.
        if (ticks == 2) {
            tk::Rect r = button.pixelRect();
            push(to(game, mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, r.x + 2, r.y + 2)));
            push(to(game, mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, r.x + 2, r.y + 2)));
            push(to(game, key(SDL_KEYDOWN, SDLK_RETURN)));
            push(to(game, key(SDL_KEYUP, SDLK_RETURN)));
            push(to(game, window(SDL_WINDOWEVENT_CLOSE)));
            push(quit());
        } else if (ticks == 4) {
            push(to(dialogId, key(SDL_KEYDOWN, SDLK_RETURN)));
            push(to(dialogId, key(SDL_KEYUP, SDLK_RETURN)));
        }
    };
    // Gives the button the focus, so a Return that got through to the form would show as a click.
    form.setTabOrder({&button});
    form.show();
    form.doEvents();
    // Enabled only once the form is shown, right before the box opens, so that a tick does not
    // come while there is no dialog.
    timer.setEnabled(true);
    alarm(10);  // a box that never closes ends the test here, not at CTest's timeout
    form.messageBox("prompt", "title");
    alarm(0);
    EXPECT_GE(ticks, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"unload"}));
    EXPECT_EQ(platform.dialog(), nullptr);
    // The id no longer names a window, so the box has destroyed its window and not merely hidden
    // it.
    EXPECT_EQ(SDL_GetWindowFromID(dialogId), nullptr) << "the box's window stays";
    timer.setEnabled(false);

    // Closed, the same input reaches the form again.
    Uint32 game = SDL_GetWindowID(platform.window());
    push(to(game, key(SDL_KEYDOWN, SDLK_RETURN)));
    push(to(game, window(SDL_WINDOWEVENT_CLOSE)));
    form.doEvents();
    // The Return and the close dropped while the box was open now add "click" and "unload", so the
    // block on the game's window ended with the box.
    EXPECT_EQ(log, (std::vector<std::string>{"unload", "click", "unload"}));
}

}  // namespace
