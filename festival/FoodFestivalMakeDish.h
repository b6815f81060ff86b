#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "Models/FoodFestivalDish.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "festival/FoodFestivalRawMaterial.h"
#include "shell/CurvedMovement.h"
#include "shell/LocalizeRtlText.h"
#include "shell/PrefabFactory.h"

// The make-dish screen: the chosen dish's raw materials, held against needed, and the
// button that makes it once everything is there. Making flies the raw materials into the
// pot, records the dish and shows its reward (and, for the last dish, the all-dishes one).
class FoodFestivalMakeDish : public engine::Component {
public:
    static constexpr float MoveInterval = 0.25f;
    static constexpr const char* RawMaterialAddedToPotState = "RawMaterialAddedToPot";
    static constexpr const char* MakeDishButtonKey = "food_festival_make_dish_button";
    static constexpr const char* RewardTitleKey = "reward_popup_food_festival_title";
    static constexpr const char* MakeDishDescriptionKey = "reward_popup_make_dish_description";
    static constexpr const char* AllDishesDescriptionKey = "reward_popup_all_dishes_completion_description";

    void Initialize(const Pelmora::Models::FoodFestivalDish& dish, std::function<void()> onDishMadeAction);
    void OnMakeDishButtonClick();
    void Disable();

    bool IsMaking() const { return _isMaking; }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::GameObject> _clickBlocker;
    std::vector<FoodFestivalRawMaterial*> _requiredRawMaterials;
    engine::Ref<PrefabFactory> _requiredRawMaterialsPrefabFactory;
    engine::Ref<engine::GameObject> _makeDishButtonObject;
    engine::Ref<engine::Button> _makeDishButton;
    engine::Color _grayScaleMaterial{0.55f, 0.55f, 0.55f, 1};
    engine::Ref<LocalizeRtlText> _makeDishButtonTextLocalize;
    engine::Ref<engine::HorizontalLayoutGroup> _makeDishButtonLayoutGroup;
    engine::Ref<CurvedMovement> _curvedMovement;
    engine::Ref<engine::GameObject> _potAnimationObject;
    engine::Ref<engine::Animator> _potAnimator;
    engine::Ref<engine::ParticleSystem> _makeDishParticle;

private:
    engine::Routine NudgeButtonLayout();
    void OnAllRawMaterialsInPot();
    void OnDishRewardClaimed(bool allDishesMade);

    std::optional<Pelmora::Models::FoodFestivalDish> _dish;
    std::function<void()> _onDishMadeAction;
    bool _isMaking = false;
};
