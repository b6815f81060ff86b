#pragma once
#include <optional>
#include <vector>

#include "Models/Stage.h"
#include "engine/Component.h"
#include "menu/Stage.h"
#include "menu/UnlockStagePopup.h"
#include "state/Configs/StageConfig.h"

// The menu's stage cards: reads the stage file at every menu start, unlocks the free
// stages on the very first start and shows each card unlocked, for sale or locked.
class StagesManager : public engine::Component {
public:
    static constexpr const char* StagesFileName = "Stages";

    static inline StagesManager* Instance = nullptr;
    // The whole stage file, read again at every menu start (empty when absent).
    static inline std::vector<Pelmora::Models::StageConfig> Stages;
    // The cards must be rebuilt at the next chance.
    static inline bool MustBeInitialized = false;

    static void InitializeStagesInMenu();
    // A level-up: rebuild now, or when the menu shows again if a stage scene covers it.
    static void InitializeStagesAfterLevelUp();
    // The stage's configuration, or none.
    static const Pelmora::Models::StageConfig* GetStageConfig(Pelmora::Models::Stage stage);
    // Reads the stage file (an absent or unreadable one gives no stages).
    static std::vector<Pelmora::Models::StageConfig> ReadStages();
    static void ResetStatics();

    void OnButtonClick(Pelmora::Models::Stage stage, bool isLocked);
    void OnStageUnlockedSuccessfully(Pelmora::Models::Stage stage);
    ::Stage* GetStageByName(Pelmora::Models::Stage stage);

    // Set by the scene builder.
    engine::Ref<::Stage> _tarvashi;
    engine::Ref<::Stage> _kababi;
    engine::Ref<::Stage> _pastry;
    engine::Ref<::Stage> _pizza;
    engine::Ref<UnlockStagePopup> _unlockStagePopup;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void BuildCards();
};
