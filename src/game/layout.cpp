// layout.cpp: Form1's controls at their places, with their captions, colours and pictures.
#include <memory>
#include <string>

#include "game/assets.h"
#include "game/form1.h"

namespace {

constexpr tk::Color kYellow = tk::rgb(255, 255, 0);
constexpr tk::Color kBlack = tk::rgb(0, 0, 0);
constexpr tk::Font kLabelFont{12.0f, true};
constexpr tk::Font kControlFont{8.25f, false};

// Left (or top) of board column (or row) 0 to 4, on a pitch of 1080 twips.
constexpr float boardEdge(int i) { return 435.0f + 1080.0f * static_cast<float>(i); }

// The stores stand right of the client area, one row each.
constexpr float kStoreLeft = 9000;

tk::Picture picture(const std::string& name) { return tk::loadPicture(asset(name)); }

// File name of the picture for colour k: numbered("top", 3) is "top3.bmp".
std::string numbered(const char* stem, int k) { return stem + std::to_string(k) + ".bmp"; }

void styleLabel(tk::Label& label, std::string caption) {
    label.setCaption(std::move(caption));
    label.font = kLabelFont;
    label.foreColor = kYellow;
    label.backColor = kBlack;
    label.alignment = tk::Align::Right;
}

// setValue raises Click when the value changes. The constructor calls this before it attaches the
// handlers, so setting the first value runs no game code.
void styleCheckBox(tk::CheckBox& box, int value, bool enabled) {
    box.font = kControlFont;
    box.foreColor = kYellow;
    box.backColor = kBlack;
    box.setValue(value);
    box.setEnabled(enabled);
}

}  // namespace

// Members are built in the order form1.h declares them, which is also the drawing order, so a
// control moved there changes what lies above what. The body then fills the picture stores and
// attaches the handlers last. No game starts here: that waits for onLoad.
Form1::Form1(tk::Platform& platform)
    : tk::Form(platform, 8700, 6285),
      Quorb(0, 25,
            [this](int n) {
                if (n == 0) return std::make_unique<tk::Image>(*this, kStoreLeft, 7000, 1050, 1050);
                // Cell n is column (n - 1) % 5, row (n - 1) / 5: cell 8 stands at left 2595, top
                // 1515. Cell 1 alone has its top at 420 instead of 435; a roll reads the pressed
                // cell's own Left and Top, so it follows.
                float top = n == 1 ? 420.0f : boardEdge((n - 1) / 5);
                return std::make_unique<tk::Image>(*this, boardEdge((n - 1) % 5), top, 1050, 1050);
            }),
      imgSideColor(2, 5,
                   [this](int k) {
                       // Left, top, width and height of the bars for faces 2 to 5: north above the
                       // board, east right of it, south below, west left. NewLevel relies on this
                       // order when it gives 2 and 4 the flat pictures and 3 and 5 the upright
                       // ones.
                       static constexpr float kPlace[4][4] = {
                           {450, 60, 5370, 315}, {5850, 435, 315, 5370}, {435, 5865, 5370, 315}, {60, 405, 315, 5370}};
                       const float* p = kPlace[k - 2];
                       return std::make_unique<tk::Image>(*this, p[0], p[1], p[2], p[3]);
                   }),
      imgCountDown(0, 29,
                   [this](int k) {
                       // Two columns of 15 squares, counted from the bottom up, the right column
                       // first. Square 17 is the third from the bottom on the left: left 6330, top
                       // 5490 - 720 = 4770.
                       return std::make_unique<tk::Image>(*this, k < 15 ? 6690.0f : 6330.0f,
                                                          5490.0f - 360.0f * static_cast<float>(k % 15), 315, 315);
                   }),
      Label1(*this, 7125, 435, 855, 375),
      lblLevel(*this, 7980, 435, 630, 375),
      Label2(*this, 7125, 735, 855, 285),
      lblPlayerClicks(*this, 7980, 735, 630, 285),
      Label3(*this, 7125, 1020, 855, 390),
      lblTime(*this, 7980, 1020, 630, 390),
      cmdNewGame(*this, 7200, 1515, 1335, 375, "New &Game"),
      cmdQuit(*this, 7200, 1875, 1335, 375, "&Quit"),
      chkSound(*this, 7440, 2475, 975, 255, "Sound"),
      chkPractice(*this, 7440, 2760, 975, 255, "Practice"),
      cmdCopyVC(*this, 7200, 3090, 1335, 375, "Validation Code"),
      lineSideColor(2, 5,
                    [this](int k) {
                        // The same order of faces as the bars round the board, here as a small
                        // frame that Quorb_MouseMove colours with the sides of the die under the
                        // pointer.
                        static constexpr float kPlace[4][4] = {{7335, 3585, 1095, 135},
                                                               {8415, 3705, 135, 1095},
                                                               {7335, 4785, 1095, 135},
                                                               {7215, 3705, 135, 1095}};
                        const float* p = kPlace[k - 2];
                        return std::make_unique<tk::Shape>(*this, p[0], p[1], p[2], p[3]);
                    }),
      imgColorToSolve(1, 6,
                      [this](int k) {
                          // Colour 1 starts one pitch to the right, because QuorbBlank takes the
                          // first place of this row.
                          return std::make_unique<tk::Image>(*this, kStoreLeft + 1080.0f * static_cast<float>(k), 0,
                                                             1050, 1050);
                      }),
      QuorbBlank(*this, kStoreLeft, 0, 1050, 1050),
      imgBarV(0, 6,
              [this](int k) {
                  return std::make_unique<tk::Image>(*this, kStoreLeft + 400.0f * static_cast<float>(k), 1200, 315,
                                                     5370);
              }),
      imgBarH(0, 6,
              [this](int k) {
                  return std::make_unique<tk::Image>(*this, kStoreLeft + 3000, 1200 + 400.0f * static_cast<float>(k),
                                                     5370, 315);
              }),
      lineColor(1, 6,
                [this](int k) {
                    // Indexed by face colour less one. The inspector reads these through
                    // borderColor(), so the order must agree with the numbering of the top, bar
                    // and roll pictures.
                    static constexpr tk::Color kPalette[6] = {tk::rgb(0, 0, 255),   tk::rgb(192, 192, 0),
                                                              tk::rgb(255, 255, 255), tk::rgb(192, 0, 192),
                                                              tk::rgb(0, 128, 0),   tk::rgb(192, 0, 0)};
                    float y = 8000.0f + 120.0f * static_cast<float>(k);
                    return std::make_unique<tk::Line>(*this, kStoreLeft, y, kStoreLeft + 1080, y, kPalette[k - 1]);
                }),
      Image1(*this, kStoreLeft, 9000, 1050, 1050),
      imgRollV(1, 6,
               [this](int k) {
                   // Taller than a die so that it lies across two cells. Quorb_MouseDown moves it
                   // over the board: for a die at top 1515 rolling up, it goes to 1515 - 600 = 915
                   // and reaches down to 2115, over parts of both rows.
                   return std::make_unique<tk::Image>(*this, kStoreLeft + 1080.0f * static_cast<float>(k), 10200, 1050,
                                                      1200);
               }),
      imgRollH(1, 6,
               [this](int k) {
                   return std::make_unique<tk::Image>(*this, kStoreLeft + 1230.0f * static_cast<float>(k), 11500, 1200,
                                                      1050);
               }),
      timer1(*this, 1000) {
    icon = picture("icon.bmp");

    Quorb(0).setEnabled(false);
    // Cell 13's own black picture of the design: a handle of its own, not the blank's.
    Quorb(13).setPicture(picture("blank.bmp"));
    // NewLevel gives these 315-twip squares the same pictures as the 1050-twip dice, so they have
    // to be scaled.
    for (int k = 0; k <= 29; ++k) imgCountDown(k).setStretch(true);

    styleLabel(Label1, "Level:");
    styleLabel(lblLevel, "");
    styleLabel(Label2, "Clicks:");
    styleLabel(lblPlayerClicks, "");
    styleLabel(Label3, "Time:");
    styleLabel(lblTime, "");
    for (tk::Button* b : {&cmdNewGame, &cmdQuit, &cmdCopyVC}) b->font = kControlFont;
    // Ticked but disabled: ProbeRollSound enables the box once it has found the sound file, and
    // sets SoundOn to agree with the tick.
    styleCheckBox(chkSound, 1, false);
    styleCheckBox(chkPractice, 0, true);
    setTabOrder({&cmdNewGame, &cmdQuit, &chkSound, &cmdCopyVC, &chkPractice});

    // The pictures are loaded once, here. Later the game passes these handles on to the board, the
    // bars and the countdown squares.
    for (int k = 1; k <= 6; ++k) {
        imgColorToSolve(k).setPicture(picture(numbered("top", k)));
        imgRollV(k).setPicture(picture(numbered("rollv", k)));
        imgRollH(k).setPicture(picture(numbered("rollh", k)));
        imgBarV(k).setPicture(picture(numbered("barv", k)));
        imgBarH(k).setPicture(picture(numbered("barh", k)));
    }
    // IsEmpty compares a cell's picture with this one, so a cell is emptied by giving it
    // QuorbBlank.picture(), not by loading the file again.
    QuorbBlank.setPicture(picture("blank.bmp"));
    Image1.setPicture(picture("blank.bmp"));

    // ---- Events
    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& cancel) { Form_Unload(cancel); };
    cmdNewGame.onClick = [this] { cmdNewGame_Click(); };
    cmdQuit.onClick = [this] { cmdQuit_Click(); };
    chkPractice.onClick = [this] { chkPractice_Click(); };
    cmdCopyVC.onClick = [this] { cmdCopyVC_Click(); };
    chkSound.onClick = [this] { chkSound_Click(); };
    timer1.onTimer = [this] { timer1_Timer(); };
    // Cell 0 is the template's place and takes no mouse input. The cell number is captured by
    // value, since n is gone by the time a handler runs.
    for (int n = 1; n <= 25; ++n) {
        Quorb(n).onMouseDown = [this, n](int button, int shift, float x, float y) {
            Quorb_MouseDown(n, button, shift, x, y);
        };
        Quorb(n).onMouseMove = [this, n](int button, int shift, float x, float y) {
            Quorb_MouseMove(n, button, shift, x, y);
        };
    }
}
