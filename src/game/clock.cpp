// clock.cpp: the countdown clock's tick and the Practice switch.
#include "game/form1.h"
#include "game/module1.h"

namespace {
GameState& gs = Module1::state;
}

void Form1::timer1_Timer() {
    gs.TimeLeft = gs.TimeLeft - 1;
    if (gs.TimeLeft > -1) {
        lblTime.setCaption(gs.TimeLeft);
        // Square TimeLeft is shown and hidden again within the tick; no paint comes between.
        const int showTo = gs.TimeLeft;
        for (int k = 0; k <= showTo; ++k) {
            if (k < 30) imgCountDown(k).setVisible(true);
        }
        const int hideTo = gs.TimeLeft;
        for (int k = 29; k >= hideTo; --k) {
            if (k < 30) imgCountDown(k).setVisible(false);
        }
    } else {
        timer1.setEnabled(false);
    }
}

void Form1::chkPractice_Click() {
    // Disabled means Practice is already on; the new game's unchecking comes here too.
    if (!chkPractice.enabled()) return;
    chkPractice.setValue(1);
    chkPractice.setEnabled(false);
    cmdCopyVC.setEnabled(false);
    timer1.setEnabled(false);
}
