/*
 * Start builds the map by matching three lists by index: the level files, the buttons and the
 * stars of the won levels. The length of the star list splits the buttons into won, open and
 * locked, so levels are won in file order without gaps. The open level, or the last one when all
 * are won, is kept as the next level: the play button passes its click on to it, and OnEnable
 * scrolls only once it is set.
 */
#include "gameplay/level/LevelSelectionPopup.h"

#include <algorithm>

#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Tweens.h"
#include "gameplay/run/StageHost.h"
#include "state/GameplayConfigsManager.h"

using namespace engine;

int32_t LevelSelectionPopup::FinishedLevels() {
    const auto* stage = StageHost::Progress();
    return stage && stage->LevelsStars ? static_cast<int32_t>(stage->LevelsStars->size()) : 0;
}

// Only 1 to 3 stars have a picture here; any other count gives an empty name. Start sets the open
// level's zero-star picture itself.
std::string LevelSelectionPopup::GetSpriteByLevelStars(int32_t stars) const {
    switch (stars) {
    case 1: return _level1StarSprite;
    case 2: return _level2StarSprite;
    case 3: return _level3StarSprite;
    default: return {};
    }
}

void LevelSelectionPopup::Start() {
    const std::optional<Pelmora::Models::Stage> openStage = StageHost::OpenStage();
    if (!openStage) {
        Log::Error("LevelSelectionPopup: no stage scene manager; the map stays empty");
        return;
    }
    const std::vector<std::string> files = GameplayConfigsManager::GetLevelsByStage(*openStage);
    // Adds only what is short: 10 files and 8 placed buttons make two more. A template that
    // returns null ends the loop, which would otherwise never reach the file count.
    while (_levels.size() < files.size() && _levelTemplate && _levelsParent) {
        Level* level = _levelTemplate(_levelsParent.get());
        if (!level) {
            break;
        }
        // Right after the last button in the grid order.
        if (!_levels.empty() && _levels.back()) {
            level->gameObject().SetSiblingIndex(_levels.back()->gameObject().GetSiblingIndex() + 1);
        }
        _levels.emplace_back(level);
    }
    // Buttons without a level file are hidden rather than pointing at nothing.
    for (size_t i = files.size(); i < _levels.size(); ++i) {
        if (_levels[i]) {
            _levels[i]->gameObject().SetActive(false);
        }
    }
    // Indexes below this have both a button and a file, so the loops below stay inside both lists.
    const size_t buttons = std::min(_levels.size(), files.size());
    const auto* stage = StageHost::Progress();
    const std::vector<int32_t> stars = stage && stage->LevelsStars ? *stage->LevelsStars : std::vector<int32_t>{};
    if (stars.size() > files.size()) {
        Log::Error("LevelSelectionPopup: " + std::to_string(stars.size()) + " won levels for " +
                   std::to_string(files.size()) + " level files");
    }
    // A star list longer than the map is cut to it; the extra entries get no button.
    const size_t finished = std::min(stars.size(), buttons);
    for (size_t i = 0; i < finished; ++i) {
        if (_levels[i]) {
            _levels[i]->Initialize(static_cast<int32_t>(i + 1), files[i], GetSpriteByLevelStars(stars[i]), true, false);
        }
    }
    _nextLevel.reset();
    // With 5 levels won of 12, index 5 opens as level 6 and indexes 6 to 11 are locked.
    if (finished < buttons) {
        if (_levels[finished]) {
            _levels[finished]->Initialize(static_cast<int32_t>(finished + 1), files[finished], _level0StarSprite, true,
                                          true);
            _nextLevel = _levels[finished];
        }
        for (size_t i = finished + 1; i < buttons; ++i) {
            if (_levels[i]) {
                _levels[i]->Initialize(static_cast<int32_t>(i + 1), files[i], _levelLockedSprite, false, true);
            }
        }
        AutoScrollToCurrentLevel();
    } else if (buttons > 0) {
        // Everything is won, so the play button leads to the last level again.
        _nextLevel = _levels[buttons - 1];
    }
}

void LevelSelectionPopup::OnEnable() {
    // Before Start has chosen a level there is nothing to scroll to, and Start does its own
    // scroll.
    if (_nextLevel) {
        AutoScrollToCurrentLevel();
    }
}

float LevelSelectionPopup::ScrollTarget(int32_t finished, int32_t buttons) {
    const int32_t rows = (buttons + LevelsPerRow - 1) / LevelsPerRow;
    // With two rows or fewer everything is in view from the top.
    if (rows <= 2) {
        return 1;
    }
    // 1 is the top and 0 the bottom. The division by LevelsPerRow drops the remainder to get the
    // open level's row: 20 buttons make 5 rows, and 9 won levels give row 2, so 1 - 2/3 = 0.33.
    // With 17 won, 1 - 4/3 falls below 0 and is clamped to the bottom.
    const float target = 1.0f - static_cast<float>(finished / LevelsPerRow) / static_cast<float>(rows - 2);
    return std::clamp(target, 0.0f, 1.0f);
}

void LevelSelectionPopup::AutoScrollToCurrentLevel() {
    if (!_scrollRect) {
        return;
    }
    // Hidden buttons take no row, so only the active ones count.
    int32_t buttons = 0;
    for (const auto& level : _levels) {
        if (level && level->gameObject().activeSelf()) {
            ++buttons;
        }
    }
    ScrollRect& scroll = *_scrollRect;
    // The rect is also the tween's target below, so this stops an earlier scroll that would set
    // the same position.
    Tweens::Kill(&scroll);
    scroll.SetVerticalNormalizedPosition(1);
    Tweens::To([&scroll] { return scroll.verticalNormalizedPosition(); },
               [&scroll](const float& value) { scroll.SetVerticalNormalizedPosition(value); },
               ScrollTarget(FinishedLevels(), buttons), ScrollSeconds, &scroll)
        .SetEase(Ease::InOutCubic);
}

void LevelSelectionPopup::OnPlayButtonClick() {
    if (_nextLevel) {
        _nextLevel->OnPlayButtonClick();
    }
}
