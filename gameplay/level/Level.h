#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"

// One button of the level map: the level's number and its stars, open or locked picture;
// an open level's play button loads the stage's level scene.
class Level : public engine::Component {
public:
    static constexpr const char* ExtraRewardFileMark = "with_extra_reward";

    void Initialize(int32_t levelNumber, const std::string& levelFileName, const std::string& sprite, bool isUnlocked,
                    bool mightHaveExtraReward);
    void OnPlayButtonClick();

    int32_t levelNumber() const { return _levelNumber; }
    const std::string& levelFileName() const { return _levelFileName; }
    static bool isPlayButtonClicked() { return _isPlayButtonClicked; }
    static void ResetStatics() { _isPlayButtonClicked = false; }

    // Set by the scene builder.
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _levelNumberText;
    engine::Ref<engine::GameObject> _playButton;
    engine::Ref<engine::GameObject> _extraRewardIcon;

private:
    static inline bool _isPlayButtonClicked = false;

    // Kept as a number: the text shown may be in Persian digits.
    int32_t _levelNumber = 0;
    std::string _levelFileName;
};
