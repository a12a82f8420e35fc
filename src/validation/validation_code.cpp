// validation_code.cpp: the validation code for the score page, on the clipboard with a message.
#include <string>

#include "game/form1.h"
#include "game/module1.h"
#include "validation/code_tail.h"
#include "validation/settings.h"

namespace {
GameState& gs = Module1::state;
}

std::string Form1::MakeCodeTail(const std::string& prefix) {
    tail::Work work = tail::fromPrefix(tail::toAnsi(prefix));
    random().reseed(secondsSinceMidnight());
    const std::uint8_t r = tail::drawR(random().next());
    tail::mix(work, r);
    tail::deduplicate(work, [this] { doEvents(); });
    return tail::plant(work, r);
}

void Form1::cmdCopyVC_Click() {
    std::string code = gs.ValidationCode;
    if (code.empty()) {
        const int level = gs.Level;
        const std::int32_t rolls = gs.ClicksAtLevelStart;
        const std::string version = gs.VersionText;
        const std::string date = shortDate();
        const std::string prefix =
            "QV" + version + "x" + std::to_string(level - 1) + "x" + std::to_string(rolls) + "x" + date;
        // A level begun while the tail is computed has a code of its own to come.
        const int levelsBegun = levelsBegun_;
        code = prefix + "x" + MakeCodeTail(prefix);
        if (levelsBegun_ == levelsBegun) gs.ValidationCode = code;
    }
    // A clipboard held by another program leaves the code stored for the next press.
    if (!clipboardClear() || !clipboardSetText(code)) return;
    messageBox(std::string("Your validation code has been copied to the clipboard.\r\n") +
                   "Paste it in an email it to " + settings::kScoreKeeperEmail + "\r\n" +
                   "Include City, State, Country, and the nickname you want to use on the score page.",
               "Validation Code");
}
