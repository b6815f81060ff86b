#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine::sdl {
class OffscreenRenderer;
}

namespace screens {

// One thing a player would notice on the drawn screen. `key` names the rule and the object
// ("text-wider-than-box: Header/Coins/Value"); `detail` says by how much, at which size.
struct LayoutViolation {
    std::string key;
    std::string detail;
};

// Checks what the loaded scenes show, drawn at 1080x1920 and at 540x960: the texts, the
// controls and the pixels a player sees on top (what lies below the last screen-wide layer,
// such as a popup's dimming overlay, is not part of the screen the player reads). While it
// lives, layouts measure texts with its fonts, as they do in the window.
//  - a text's every character has a glyph in its fonts (no empty boxes);
//  - a text fits its box: not wider, not wrapping past its height, not cut by the screen's
//    edge or a mask, not overlapping another text;
//  - two controls do not overlap; a control drawn over a text covers only its own texts;
//  - a button shows a label or a picture (a UI kit frame alone is neither);
//  - a text's contrast against the pixels under it, measured on the drawn frame, is at
//    least 4.5:1 (against its outline when it has one);
//  - on a Persian screen no text of the game's own shows Latin letters, and no text or row
//    mixes Persian and Western digits.
class LayoutCheck {
public:
    LayoutCheck();
    ~LayoutCheck();

    // Objects whose texts come from the server as they are (festival names, dialogues,
    // player names): exempt from the script rule.
    std::set<std::string> serverTextObjects{"FoodFestivalDialogues", "MakeDish", "Dish", "FestivalName", "DialogueText", "PlayerName"};

    std::vector<LayoutViolation> Check(bool persian);
    // Draws the screen at 1080x1920 and saves it (for a person to look at).
    bool SavePng(const std::string& path);

private:
    std::unique_ptr<engine::sdl::OffscreenRenderer> _large;
    std::unique_ptr<engine::sdl::OffscreenRenderer> _small;
};

// Checks the screen and fails the current test with every violation not in `known` (keys),
// listing them all; the known ones are printed as known failures. `screen` names the
// screen in the messages; the current language says whether it is a Persian screen.
void ExpectLayoutOk(LayoutCheck& check, const std::string& screen, const std::set<std::string>& known = {});

// The violations still to mend, by key, printed by every test that draws them.
const std::set<std::string>& KnownLayoutFailures();

} // namespace screens
