#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Models/Stage.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "shell/Popup.h"
#include "state/Configs/LevelConfig.h"
#include "state/GameplayStaticData.h"

// Prepares a kitchen level scene: reads the level with the stage's bonuses, fades the
// music over the hand-over from the menu, unloads the menu and stage scenes and starts
// the level loop.
class GameplaySceneInitializer : public engine::Component {
public:
    // Written by the level map before the level scene loads; kept for a restart.
    static inline int32_t LevelNumber = 1;
    static inline std::string LevelFileName;
    // The stage of the level scene last started; it outlives the stage scene, which is
    // unloaded while the level is played.
    static inline Pelmora::Models::Stage PlayedStage = Pelmora::Models::Stage::Tarvashi;

    static constexpr const char* MainMenuSceneName = "MainMenu";
    static constexpr const char* LevelsFolder = "Levels";
    static constexpr float FadeSeconds = 0.5f;

    // Reads the level file and adds the stage's restaurant-item bonuses; none (logged) when
    // the level or its extra customers cannot be read.
    static std::optional<Pelmora::Models::LevelConfig> LoadLevel(Pelmora::Models::Stage stage);

    // The stage the stage scene chose for the level: its name (the loaded stage scene's, or
    // else the selected progress's), progress and upgrade catalogue.
    static GameplayStaticData::StageContext PlayedStageContext();

    // Set by the scene builder.
    Pelmora::Models::Stage _stage = Pelmora::Models::Stage::Tarvashi;
    engine::Ref<Popup> _loadingPage;
    engine::Ref<engine::GameObject> _soundManager;

private:
    void Awake() override;
    void Start() override;
    engine::Routine InitializeGameplay();
    // A fade of the playing music volume (the stored volume is not touched).
    engine::Tween& FadeMusic(float from, float to);
    void ReturnToStage();
};
