// startup.cpp: start-up, the new game and quitting.
#include "game/form1.h"
#include "game/module1.h"

namespace {
GameState& gs = Module1::state;
}

void Form1::Form_Load() {
    gs.VersionText = "1.18";
    setCaption("Quandrel " + gs.VersionText);
    ProbeRollSound();
    // Seeded here, before the first scramble draws from it; nothing reseeds it but a validation code.
    random().reseed(secondsSinceMidnight());
    gs.TargetColor = static_cast<float>(static_cast<int>(random().next() * 6 + 1));
    show();
    cmdNewGame_Click();
}

void Form1::cmdNewGame_Click() {
    ++gamesBegun_;
    cmdCopyVC.setEnabled(false);
    // While Practice is on the box is disabled, so the Click this raises changes nothing.
    chkPractice.setValue(0);
    chkPractice.setEnabled(true);
    timer1.setEnabled(false);
    gs.Level = 0;
    for (int k = 1; k <= 6; ++k) {
        imgRollV(k).setVisible(false);
        imgRollH(k).setVisible(false);
    }
    for (int k = 29; k >= 0; --k) imgCountDown(k).setVisible(true);
    gs.TimeLeft = 20;
    gs.Clicks = 0;
    NewLevel();
}

void Form1::cmdQuit_Click() {
    int cancel = 0;
    Form_Unload(cancel);
}

void Form1::Form_Unload(int& /*cancel*/) {
    // Closing cannot be refused, and nothing is saved.
    endProgram();
}
