/*
 * Runs one tutorial at a time: a tutorial is started by ID, game events move it forward or back,
 * and each step change passes through ShowStep, which sets the blocker and feeds the popup. While
 * a tutorial is current, the Is...Enabled answers stop cooking, time and the rest, except for what
 * the step waits for. A separate hold can keep the blocker up from Start until an order tutorial
 * begins or ReleaseBlockerIfIdle ends it.
 */
#include "gameplay/tutorial/TutorialManager.h"

#include "gameplay/run/LevelRun.h"
#include "shell/BackButtonManager.h"
#include "state/GameplayStaticData.h"

#include <algorithm>

#include "engine/Scene.h"
#include "gameplay/tutorial/TutorialPopup.h"
#include "gameplay/run/StageHost.h"
#include "state/PlayerPrefsManager.h"
#include "engine/Runtime.h"

void TutorialManager::Awake() {
    Instance = this;
    _awake.push_back(this);
    // Several managers can be awake and connected at once, so each handler checks that it belongs
    // to the current Instance.
    _backKeyBlocked = BackButtonManager::BackKeyBlocked().Connect(0, [this](bool& blocked) {
        if (Instance == this && IsTutorialActive()) {
            blocked = true;
        }
    });
    _tutorialDue = GameplayStaticData::TutorialDue().Connect(0, [this](const std::string& id) {
        if (Instance == this) {
            ShowTutorial(id);
        }
    });
}

void TutorialManager::OnDestroy() {
    // Erased before the fallback below, or back() could return the manager being destroyed. With A
    // then B awake, destroying B makes A current again.
    std::erase(_awake, this);
    if (Instance == this) {
        Instance = _awake.empty() ? nullptr : _awake.back();
    }
    // The handlers capture this, so they must not outlive the manager.
    _backKeyBlocked.Disconnect();
    _tutorialDue.Disconnect();
}

void TutorialManager::Start() {
    engine::Scene* scene = gameObject().scene();
    if (scene && scene->name().find(GameplaySceneMarker) != std::string::npos) {
        PrepareLevelOrderTutorials();
    }
}

// Without progress the count is 0, so a level numbered 1 or higher counts as not yet played.
int TutorialManager::LevelsWithStarsCount() {
    const auto* stageData = StageHost::Progress();
    if (!stageData || !stageData->LevelsStars) {
        return 0;
    }
    return static_cast<int>(stageData->LevelsStars->size());
}

// A level played for the first time shows its order tutorials when its orders appear; a
// level whose order tutorials were interrupted shows them all again.
void TutorialManager::PrepareLevelOrderTutorials() {
    const int levelNumber = LevelRun::LevelNumber();
    // With two entries level 3 is a first play (2 < 3); with three it is not, and nothing is held.
    if (LevelsWithStarsCount() >= levelNumber || _tutorials.empty() || IsTutorialActive()) {
        return;
    }
    std::vector<Tutorial*> orderTutorials;
    for (auto& ref : _tutorials) {
        Tutorial* tutorial = ref.get();
        if (tutorial && tutorial->GameplayLevel == levelNumber &&
            tutorial->ID.find(OrderTutorialMarker) != std::string::npos) {
            orderTutorials.push_back(tutorial);
        }
    }
    if (orderTutorials.empty() ||
        std::all_of(orderTutorials.begin(), orderTutorials.end(), [](Tutorial* t) { return t->IsSeen(); })) {
        return;
    }
    // One unseen tutorial is enough to clear the flags of all of them; ShowTutorial would
    // otherwise refuse those already seen.
    for (Tutorial* tutorial : orderTutorials) {
        PlayerPrefsManager::DeleteKey(tutorial->SeenFlagKey());
    }
    // No tutorial is current yet, so this flag is what keeps the blocker up until the orders
    // appear.
    _holdForOrderTutorials = true;
    SetBlocker(true);
}

// A request made while another tutorial runs is dropped, not queued.
void TutorialManager::ShowTutorial(const std::string& id) {
    if (_tutorials.empty() || IsTutorialActive()) {
        return;
    }
    auto found = std::find_if(_tutorials.begin(), _tutorials.end(),
                              [&id](const engine::Ref<Tutorial>& t) { return t && t->ID == id; });
    if (found == _tutorials.end() || (*found)->IsSeen()) {
        return;
    }
    Tutorial* tutorial = found->get();
    if (tutorial->GameplayLevel > 0) {
        if (tutorial->GameplayLevel != LevelRun::LevelNumber()) {
            return;
        }
        const int levelsWithStars = LevelsWithStarsCount();
        // The achievement tutorial is still allowed with one entry and refused from two; another
        // tutorial of level 1 is refused at one already.
        if (id == AchievementTutorialID ? levelsWithStars > 1 : levelsWithStars >= tutorial->GameplayLevel) {
            return;
        }
    }
    if (id.find(OrderTutorialMarker) != std::string::npos) {
        // Cleared before the first step, so that the blocker goes down when this tutorial ends.
        _holdForOrderTutorials = false;
    }
    _currentTutorial = tutorial;
    tutorial->Restart();
    tutorial->SendAnalyticsEvent(Tutorial::StartEvent);
    AdvanceToTheNextStep();
}

void TutorialManager::AdvanceToTheNextStep() {
    if (!_currentTutorial) {
        return;
    }
    ShowStep(_currentTutorial->AdvanceToNextStep());
}

void TutorialManager::OnGameEventToAdvanceOccur(GameEventToAdvanceTutorial gameEvent,
                                                const std::string& applianceName) {
    TutorialStepData* step = _currentTutorial ? _currentTutorial->CurrentStep() : nullptr;
    if (!step || step->GameEventToAdvance != gameEvent) {
        return;
    }
    // An empty appliance name accepts the event from any appliance.
    if (!step->ApplianceToAdvance.empty() && step->ApplianceToAdvance != applianceName) {
        return;
    }
    AdvanceToTheNextStep();
}

void TutorialManager::OnGameEventToBacktrackOccur(GameEventToBacktrackTutorial gameEvent) {
    TutorialStepData* step = _currentTutorial ? _currentTutorial->CurrentStep() : nullptr;
    if (!step || step->GameEventToBacktrack != gameEvent) {
        return;
    }
    ShowStep(_currentTutorial->BacktrackToPreviousStep());
}

void TutorialManager::ShowStep(TutorialStepData* step) {
    if (!step) {
        // Out of steps: the tutorial ends, and the popup below is given null. The blocker stays up
        // if order tutorials are still awaited.
        _currentTutorial.reset();
        SetBlocker(_holdForOrderTutorials);
    } else {
        // A drag needs the whole screen.
        const bool drags = step->GameEventToAdvance == GameEventToAdvanceTutorial::BeginDrag ||
                           step->GameEventToAdvance == GameEventToAdvanceTutorial::SuccessfulDrop;
        SetBlocker(!drags);
    }
    if (_tutorialPopup) {
        _tutorialPopup->Initialize(step);
    }
}

// Drops the hold even if no order tutorial ever came; during a tutorial it changes nothing.
void TutorialManager::ReleaseBlockerIfIdle() {
    if (!IsTutorialActive()) {
        _holdForOrderTutorials = false;
        SetBlocker(false);
    }
}

void TutorialManager::SetBlocker(bool active) {
    if (_bgCollider) {
        _bgCollider->SetActive(active);
    }
}

bool TutorialManager::CurrentStepWaitsFor(GameEventToAdvanceTutorial gameEvent) const {
    TutorialStepData* step = _currentTutorial ? _currentTutorial->CurrentStep() : nullptr;
    return step && step->GameEventToAdvance == gameEvent;
}

bool TutorialManager::IsTutorialActive() const { return static_cast<bool>(_currentTutorial); }

bool TutorialManager::IsGameplayTimeAdvanceEnabled() const { return !IsTutorialActive(); }

// Cooking must go on in a step that waits for CookableReady, or that step could not end; gameplay
// time and burning stay stopped even then.
bool TutorialManager::IsCookingApplianceAdvanceEnabled() const {
    return !IsTutorialActive() || CurrentStepWaitsFor(GameEventToAdvanceTutorial::CookableReady);
}

bool TutorialManager::IsFoodPreparationApplianceAdvanceEnabled() const {
    return !IsTutorialActive() || CurrentStepWaitsFor(GameEventToAdvanceTutorial::FoodPrepared);
}

bool TutorialManager::IsRestaurantItemUpgradeEnabled() const {
    return !IsTutorialActive() || CurrentStepWaitsFor(GameEventToAdvanceTutorial::RestaurantItemUpgradeFinished);
}

bool TutorialManager::IsFoodBurnEnabled() const { return !IsTutorialActive(); }

bool TutorialManager::IsTrashBinEnabled() const {
    // The burnt food tutorial keeps the bin usable through all its steps.
    return !IsTutorialActive() || _currentTutorial->ID == BurntFoodTutorialID;
}

struct TutorialManagerStatics {
    static void Reset() {
        // Cleared together, since OnDestroy can take a new Instance from _awake.
        TutorialManager::Instance = nullptr;
        TutorialManager::_awake.clear();
    }
};

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] { TutorialManagerStatics::Reset(); }};
} // namespace
