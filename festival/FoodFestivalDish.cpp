/*
 * Fills one dish row from its data and turns taps into a callback. Initialize sets every mark and
 * text before it activates the row, and enabling the component starts a short coroutine that
 * settles the layout. Whether the dish is made is not stored separately: OnDishClick reads it back
 * from the made mark.
 */
#include "festival/FoodFestivalDish.h"

#include "shell/ProjectExtensions.h"

using namespace engine;

void FoodFestivalDish::Initialize(const Pelmora::Models::FoodFestivalDish& dishData, bool isMade, bool canBeMade,
                                  std::function<void(const Pelmora::Models::FoodFestivalDish&)> onClick) {
    _dishData = dishData;
    _onClick = std::move(onClick);
    if (_bgImage) {
        _bgImage->color = Color::White();
    }
    if (_image) {
        ProjectExtensions::SetSprite(_image.get(), dishData.ImageUrl.value_or(""), nullptr);
    }
    if (_nameText) {
        _nameText->text = dishData.Name.value_or("");
    }
    // Made wins over can-be-made: with both flags true only the made mark shows, and the rewards
    // are hidden.
    if (_isMadeUI) _isMadeUI->SetActive(isMade);
    if (_rewardsObject) _rewardsObject->SetActive(!isMade);
    if (_canBeMadeUI) _canBeMadeUI->SetActive(!isMade && canBeMade);
    // Missing rewards count as zero coins and gems, which hides both reward objects.
    const Pelmora::Models::GeneralResources rewards = dishData.Rewards.value_or(Pelmora::Models::GeneralResources{});
    if (_coinRewardObject) _coinRewardObject->SetActive(rewards.Coin > 0);
    if (_gemRewardObject) _gemRewardObject->SetActive(rewards.Gem > 0);
    if (_coinRewardAmountText) _coinRewardAmountText->text = std::to_string(rewards.Coin);
    if (_gemRewardAmountText) _gemRewardAmountText->text = std::to_string(rewards.Gem);
    (_object ? _object.get() : &gameObject())->SetActive(true);
}

void FoodFestivalDish::OnDishClick() {
    if (_isMadeUI && _isMadeUI->activeSelf()) {
        return;
    }
    if (_onClick && _dishData) {
        // Called through a copy, so a callback that initializes this row again does not destroy
        // the function while it runs. The highlight comes afterwards, so it survives a callback
        // that clears the selection on the rows.
        auto onClick = _onClick;
        onClick(*_dishData);
    }
    if (_bgImage) {
        _bgImage->color = _selectedDishColor;
    }
}

void FoodFestivalDish::DisableIsSelectedUI() {
    if (_bgImage) {
        _bgImage->color = Color::White();
    }
}

// Only hides the row; its data and callback stay until the next Initialize.
void FoodFestivalDish::Disable() { (_object ? _object.get() : &gameObject())->SetActive(false); }

void FoodFestivalDish::OnEnable() { StartCoroutine(NudgeLayout()); }

Routine FoodFestivalDish::NudgeLayout() {
    // The row's layout is rebuilt after its marks change, then the glow takes the row's width.
    if (_layoutGroup) _layoutGroup->spacing += 0.01f;
    co_await WaitForEndOfFrame{};
    if (_layoutGroup) _layoutGroup->spacing += 0.01f;
    co_await WaitForEndOfFrame{};
    // Read after both waits, once the nudged layout has settled. Only the width is taken; the glow
    // keeps its own height.
    if (_canBeMadeRectTransform && _rectTransform) {
        _canBeMadeRectTransform->sizeDelta = {_rectTransform->sizeDelta.x, _canBeMadeRectTransform->sizeDelta.y};
    }
}
