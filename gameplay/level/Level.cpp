/*
 * Fills in one button of the level map and, on a click, hands the level's number and file name to
 * GameplaySceneInitializer's statics before loading the level scene over the open stage. One
 * static flag is shared by all buttons, so a click on one blocks the others until a button is
 * initialized again.
 */
#include "gameplay/level/Level.h"

#include "Models/EnumNames.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "gameplay/level/GameplaySceneInitializer.h"
#include "gameplay/level/LevelFinishPopup.h"
#include "gameplay/run/StageHost.h"
#include "engine/Runtime.h"

void Level::Initialize(int32_t levelNumber, const std::string& levelFileName, const std::string& sprite,
                       bool isUnlocked, bool mightHaveExtraReward) {
    if (_image) {
        _image->sprite = sprite;
    }
    _levelFileName = levelFileName;
    _levelNumber = levelNumber;
    if (_levelNumberText) {
        _levelNumberText->text = std::to_string(levelNumber);
    }
    if (_playButton) {
        _playButton->SetActive(isUnlocked);
    }
    if (_extraRewardIcon) {
        // The icon needs both the caller's consent and the mark in the file name.
        _extraRewardIcon->SetActive(mightHaveExtraReward && levelFileName.find(ExtraRewardFileMark) != std::string::npos);
    }
    _isPlayButtonClicked = false;
}

void Level::OnPlayButtonClick() {
    if (_isPlayButtonClicked) {
        return;
    }
    const std::optional<Pelmora::Models::Stage> openStage = StageHost::OpenStage();
    // Returns before the click flag is set, so the button can be tried again.
    if (!openStage) {
        engine::Log::Error("Level: no stage scene is open; level " + std::to_string(_levelNumber) + " is not loaded");
        return;
    }
    _isPlayButtonClicked = true;
    // Written before the load begins, since the new scene reads them as it starts.
    GameplaySceneInitializer::LevelNumber = _levelNumber;
    GameplaySceneInitializer::LevelFileName = _levelFileName;
    const std::string scene =
        Pelmora::Models::EnumName(*openStage) + LevelFinishPopup::GameplaySceneSuffix;
    engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    Level::ResetStatics();
}};
} // namespace
