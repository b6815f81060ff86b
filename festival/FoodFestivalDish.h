#pragma once
#include <functional>
#include <optional>

#include "Models/FoodFestivalDish.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Text.h"

// One dish row of the festival menu: its picture, its reward, and a mark for made or for
// "can be made". A tap on a row not yet made selects it and opens the make-dish screen.
class FoodFestivalDish : public engine::Component {
public:
    static constexpr engine::Color _selectedDishColor{0.203921f, 0.968628f, 0.323111f, 1.0f};

    void Initialize(const Pelmora::Models::FoodFestivalDish& dishData, bool isMade, bool canBeMade,
                    std::function<void(const Pelmora::Models::FoodFestivalDish&)> onClick);
    void OnDishClick();
    void DisableIsSelectedUI();
    void Disable();

    const std::optional<Pelmora::Models::FoodFestivalDish>& DishData() const { return _dishData; }

    // Set by the scene builder.
    engine::Ref<engine::GameObject> _object;
    engine::Ref<engine::HorizontalLayoutGroup> _layoutGroup;
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::Image> _bgImage;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::GameObject> _isMadeUI;
    engine::Ref<engine::GameObject> _canBeMadeUI;
    engine::Ref<engine::RectTransform> _canBeMadeRectTransform;
    engine::Ref<engine::GameObject> _rewardsObject;
    engine::Ref<engine::GameObject> _coinRewardObject;
    engine::Ref<engine::GameObject> _gemRewardObject;
    engine::Ref<engine::Text> _coinRewardAmountText;
    engine::Ref<engine::Text> _gemRewardAmountText;
    engine::Ref<engine::Text> _nameText;

private:
    void OnEnable() override;
    engine::Routine NudgeLayout();

    std::optional<Pelmora::Models::FoodFestivalDish> _dishData;
    std::function<void(const Pelmora::Models::FoodFestivalDish&)> _onClick;
};
