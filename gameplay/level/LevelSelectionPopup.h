#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ScrollRect.h"
#include "gameplay/level/Level.h"

// The stage's level map: a scrolling grid of level buttons, four a row, one per level
// file. Won levels show their best stars, the next level is open, later ones are locked;
// the map scrolls toward the open level's row.
class LevelSelectionPopup : public engine::Component {
public:
    static constexpr int32_t LevelsPerRow = 4;
    static constexpr float ScrollSeconds = 0.9f;

    void AutoScrollToCurrentLevel();
    void OnPlayButtonClick();
    std::string GetSpriteByLevelStars(int32_t stars) const;
    // Where the map scrolls for `finished` won levels among `buttons`.
    static float ScrollTarget(int32_t finished, int32_t buttons);

    Level* nextLevel() const { return _nextLevel.get(); }

    // Set by the scene builder.
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::GameObject> _levelsParent;
    // Makes one more button under the grid.
    std::function<Level*(engine::GameObject* parent)> _levelTemplate;
    std::vector<engine::Ref<Level>> _levels;
    std::string _levelLockedSprite;
    std::string _level0StarSprite;
    std::string _level1StarSprite;
    std::string _level2StarSprite;
    std::string _level3StarSprite;

private:
    void Start() override;
    void OnEnable() override;
    // Won levels of the stage's record.
    static int32_t FinishedLevels();

    engine::Ref<Level> _nextLevel;
};
