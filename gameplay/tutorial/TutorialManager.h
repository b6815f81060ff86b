#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Signal.h"
#include "gameplay/tutorial/GameEventToAdvanceTutorial.h"
#include "gameplay/tutorial/GameEventToBacktrackTutorial.h"
#include "gameplay/tutorial/Tutorial.h"

class TutorialPopup;

// The scene's tutorials: shows one by its id when its rule allows, advances and
// backtracks it on game events, and tells the game's clocks and actions whether they may
// advance while it runs. One tutorial at a time; a request while one runs is dropped.
class TutorialManager : public engine::Component {
public:
    // The manager of the scene loaded last that is still open: a stage scene's manager over
    // the menu's, the menu's again once the stage scene is gone.
    static inline TutorialManager* Instance = nullptr;

    static constexpr const char* AchievementTutorialID = "Achievement";
    static constexpr const char* BurntFoodTutorialID = "BurntFood";
    static constexpr const char* OrderTutorialMarker = "Order";
    static constexpr const char* GameplaySceneMarker = "Gameplay";

    void ShowTutorial(const std::string& id);
    void AdvanceToTheNextStep();
    void OnGameEventToAdvanceOccur(GameEventToAdvanceTutorial gameEvent, const std::string& applianceName = "");
    void OnGameEventToBacktrackOccur(GameEventToBacktrackTutorial gameEvent);
    // Switches the level-start blocker off when no tutorial runs, so an order tutorial that
    // no order asked for never leaves the level unplayable.
    void ReleaseBlockerIfIdle();

    // The gates.
    bool IsTutorialActive() const;
    bool IsGameplayTimeAdvanceEnabled() const;
    bool IsCookingApplianceAdvanceEnabled() const;
    bool IsFoodPreparationApplianceAdvanceEnabled() const;
    bool IsRestaurantItemUpgradeEnabled() const;
    bool IsFoodBurnEnabled() const;
    bool IsTrashBinEnabled() const;

    Tutorial* CurrentTutorial() const { return _currentTutorial.get(); }

    // Set by the scene builder.
    engine::Ref<TutorialPopup> _tutorialPopup;
    std::vector<engine::Ref<Tutorial>> _tutorials;
    engine::Ref<engine::GameObject> _bgCollider;

private:
    // The current manager (the last to wake) blocks the back key while a tutorial runs and
    // shows the level's due tutorials.
    engine::Signal<bool&>::Connection _backKeyBlocked;
    engine::Signal<const std::string&>::Connection _tutorialDue;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PrepareLevelOrderTutorials();
    void ShowStep(TutorialStepData* step);
    void SetBlocker(bool active);
    bool CurrentStepWaitsFor(GameEventToAdvanceTutorial gameEvent) const;
    // The number of levels of the played stage that have stars.
    static int LevelsWithStarsCount();

    engine::Ref<Tutorial> _currentTutorial;
    // The level's order tutorials are still to come: the blocker stays up between tutorials
    // (after an item's introduction) until the first order is shown.
    bool _holdForOrderTutorials = false;
    // Every awake manager, in waking order; the last is `Instance`.
    static inline std::vector<TutorialManager*> _awake;
    friend struct TutorialManagerStatics;
};
