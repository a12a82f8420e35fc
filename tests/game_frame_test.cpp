// game_frame_test.cpp: the game's first frame on the SDL backend, read back pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/assets.h"
#include "game/form1.h"
#include "game/module1.h"
#include "toolkit/sdl/sdl_platform.h"

namespace {

// Paints the game through SDL, by default with its offscreen driver, and checks the window's
// pixels against the bitmaps and colours they should show. The constructor's order matters: reset
// the shared state, build and load the form, process events so that the frame is painted, then
// take the surface the tests read. Pixels are compared as raw values in the window's own format,
// so pictures are converted to it first. The last test paints several changes piecemeal, then the
// whole window, and expects the same bytes.
class GameFrame : public ::testing::Test {
protected:
    // Runs before the first fixture, and so before its SdlPlatform, is built; the 0 keeps a driver
    // already named in the environment.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

    GameFrame() {
        Module1::resetGameState();
        form = std::make_unique<Form1>(platform);
        form->onLoad();
        form->doEvents();
        surface = platform.windowSurface();
    }

    std::uint32_t at(int x, int y) const {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel,
                    static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        // The top byte may hold alpha or padding, which says nothing about the colour.
        return pixel & 0xFFFFFF;
    }
    bool isRgb(int x, int y, Uint8 r, Uint8 g, Uint8 b) const {
        return at(x, y) == (SDL_MapRGB(surface->format, r, g, b) & 0xFFFFFF);
    }

    // How many pixels of the window, inside the control's box, differ from the named picture.
    int differences(const tk::Control& c, const std::string& asset_name) const {
        const auto bytes = asset(asset_name);
        // SDL reads the bytes in place, so they must outlive the load; the closing 1 has SDL free
        // the stream.
        SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        SDL_Surface* picture = SDL_ConvertSurface(loaded, surface->format, 0);
        SDL_FreeSurface(loaded);
        tk::Rect r = c.pixelRect();
        int wrong = 0;
        // Runs over the picture's own size, so it suits only controls that show their picture
        // unscaled.
        for (int y = 0; y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x) {
                std::uint32_t want = 0;
                std::memcpy(&want,
                            static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch +
                                x * picture->format->BytesPerPixel,
                            picture->format->BytesPerPixel);
                wrong += at(r.x + x, r.y + y) != (want & 0xFFFFFF);
            }
        }
        SDL_FreeSurface(picture);
        return wrong;
    }

    // Declared before the form that is built on it, so that it outlives the form.
    tk::SdlPlatform platform;
    std::unique_ptr<Form1> form;
    // Borrowed from the platform, so it is not freed here.
    SDL_Surface* surface = nullptr;
    GameState& gs = Module1::state;
};

TEST_F(GameFrame, BoardAndFrameShowTheirPicturesAtTheirPlaces) {
    const std::string colour = std::to_string(static_cast<int>(gs.TargetColor));
    for (int n = 1; n <= 25; ++n) {
        std::string top = "top" + std::to_string(gs.Faces(n, 1)) + ".bmp";
        // The empty cell has a top face in Faces as well, so only its picture tells it apart.
        bool empty = form->Quorb(n).picture() == form->QuorbBlank.picture();
        EXPECT_EQ(differences(form->Quorb(n), empty ? "blank.bmp" : top), 0) << "cell " << n;
    }
    EXPECT_EQ(differences(form->imgSideColor(2), "barh" + colour + ".bmp"), 0);
    EXPECT_EQ(differences(form->imgSideColor(5), "barv" + colour + ".bmp"), 0);
    EXPECT_EQ(form->Quorb(1).pixelRect().y, 28) << "the first cell stands a pixel higher than its row";
    // Countdown squares: the picture scaled into each 21-pixel square.
    for (int k : {0, 14, 15, 29}) {
        tk::Rect r = form->imgCountDown(k).pixelRect();
        EXPECT_EQ(r.w, 21);
        EXPECT_FALSE(isRgb(r.x + 10, r.y + 10, 0, 0, 0)) << k;
    }
}

TEST_F(GameFrame, PanelShowsYellowLabelsGreyButtonsAndABlackInspector) {
    int yellowOutside = 0;
    int yellowIn[6] = {};
    tk::Label* labels[6] = {&form->Label1, &form->lblLevel, &form->Label2,
                            &form->lblPlayerClicks, &form->Label3, &form->lblTime};
    for (int y = 20; y < 100; ++y) {
        for (int x = 440; x < 580; ++x) {
            // Only pure yellow counts; any found outside the six labels is a stray.
            if (!isRgb(x, y, 255, 255, 0)) continue;
            bool inside = false;
            for (int i = 0; i < 6; ++i) {
                if (labels[i]->pixelRect().contains(x, y)) {
                    ++yellowIn[i];
                    inside = true;
                }
            }
            yellowOutside += !inside;
        }
    }
    EXPECT_EQ(yellowOutside, 0);
    for (int i : {0, 1, 2, 4, 5}) EXPECT_GT(yellowIn[i], 20) << labels[i]->caption();
    EXPECT_EQ(yellowIn[3], 0) << "no clicks yet";

    for (tk::Button* b : {&form->cmdNewGame, &form->cmdQuit, &form->cmdCopyVC}) {
        tk::Rect r = b->pixelRect();
        EXPECT_TRUE(isRgb(r.x + 5, r.y + r.h / 2, 192, 192, 192)) << b->caption();
        // The bottom right pixel belongs to the button's black edge, the one tested above to its
        // grey face.
        EXPECT_TRUE(isRgb(r.x + r.w - 1, r.y + r.h - 1, 0, 0, 0)) << b->caption();
    }
    for (int k = 2; k <= 5; ++k) {
        tk::Rect r = form->lineSideColor(k).pixelRect();
        EXPECT_TRUE(isRgb(r.x + r.w / 2, r.y + r.h / 2, 0, 0, 0)) << k;
    }
}

TEST_F(GameFrame, RepaintingOnlyWhatChangedGivesTheWholeFrame) {
    // Copies the whole surface, row padding included, so that later painting cannot change the
    // snapshot.
    auto pixels = [this] {
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels);
        return std::vector<std::uint8_t>(p, p + surface->pitch * surface->h);
    };
    // A tick, a pointer over a die, a roll and a click on a box, each painted by its own areas.
    form->timer1_Timer();
    // Paints the tick before the pointer moves, so that the two changes do not share one repaint.
    form->doEvents();
    tk::Rect cell = form->Quorb(7).pixelRect();
    form->mouseMove(cell.x + 5, cell.y + 5, 0, 0);
    form->doEvents();
    const int empty = [this] {
        for (int n = 1; n <= 25; ++n) {
            if (form->Quorb(n).picture() == form->QuorbBlank.picture()) return n;
        }
        return 0;
    }();
    // When 13 is itself empty there is no die on it to roll, so 8 is taken.
    const int next = empty == 13 ? 8 : 13;
    form->Quorb_MouseDown(next, 1, 0, 0, 0);
    form->chkPractice.setValue(1);
    form->doEvents();
    const std::vector<std::uint8_t> partial = pixels();
    form->invalidate();
    form->doEvents();
    // EXPECT_TRUE on the comparison, as EXPECT_EQ would print from both buffers on failure.
    EXPECT_TRUE(partial == pixels()) << "a partial repaint left pixels of an older frame";
}

}  // namespace
