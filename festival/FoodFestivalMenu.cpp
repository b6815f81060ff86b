/*
 * Fills the festival menu from the shared FoodFestivalManager data and starts a run. Initialize
 * sets the reward, timer and high score and calls InitializeDishes, which rebuilds the dish rows
 * and the progress bar. Clicking a row passes through OnDishClick to the make-dish area, whose
 * callback, OnDishMade, rebuilds the rows again and checks for story dialogues. The play button
 * loads the stage's run scene on top of the loaded ones. Without festival data or its config,
 * Initialize returns before touching any widget.
 */
#include "festival/FoodFestivalMenu.h"

#include <algorithm>

#include "Models/EnumNames.h"
#include "engine/Log.h"
#include "Networking/ServerTimeManager.h"
#include "engine/SceneManager.h"
#include "festival/FoodFestivalManager.h"
#include "gameplay/tutorial/TutorialManager.h"

using namespace engine;
namespace M = Pelmora::Models;

// Joins the stage's enum name and the suffix. With no festival held the result is empty, which
// OnPlayButtonClick treats as a missing scene.
std::string FoodFestivalMenu::RunSceneName() {
    if (!FoodFestivalManager::FoodFestivalData) {
        return {};
    }
    return std::string(EnumName(FoodFestivalManager::FoodFestivalData->Stage)) + RunSceneSuffix;
}

void FoodFestivalMenu::Initialize(int32_t unseenRawMaterialsCount) {
    if (!FoodFestivalManager::FoodFestivalData || !FoodFestivalManager::FoodFestivalData->FoodFestivalConfig) {
        return;
    }
    const M::FoodFestival& festival = *FoodFestivalManager::FoodFestivalData;
    const M::GeneralResources reward = festival.FoodFestivalConfig->AllDishesCompletionReward.value_or(M::GeneralResources{});
    // Each currency is judged on its own: a reward of 50 coins and 0 gems shows the coin object
    // and hides the gem one.
    if (_coinRewardObject) _coinRewardObject->SetActive(reward.Coin > 0);
    if (_gemRewardObject) _gemRewardObject->SetActive(reward.Gem > 0);
    if (_coinRewardText) _coinRewardText->text = std::to_string(reward.Coin);
    if (_gemRewardText) _gemRewardText->text = std::to_string(reward.Gem);

    InitializeDishes();

    if (_refrigeratorButtonNotification) _refrigeratorButtonNotification->Initialize(unseenRawMaterialsCount);
    if (_menuBG) _menuBG->SetActive(true);
    if (_makeDishArea) _makeDishArea->Disable();

    if (_timer) {
        Ref<Button> back = _backButton;
        _timer->Initialize(festival.EndDateTime(ServerTimeManager::TimeDifferenceBetweenServerClient), [back] {
            // The festival is over: the menu closes as if Back were pressed, and the badge
            // shows that no festival is running any more.
            if (back) back->onClick.Invoke();
            if (FoodFestivalManager::Instance) FoodFestivalManager::Instance->InitializeEventBadge();
        });
    }
    if (_highscoreTextLocalize) {
        _highscoreTextLocalize->SetKey(HighscoreKey, {std::to_string(FoodFestivalManager::HighscoreServedCustomers)});
    }
    if (_popup) _popup->EnablePopupWithoutTweening();

    // Story dialogues are checked only once some dish has been made; until then the intro tutorial
    // is requested instead.
    if (!FoodFestivalManager::MadeDishesIds.empty()) {
        if (_dialoguesManager) _dialoguesManager->CheckShowingDialogues(nullptr);
    } else if (TutorialManager::Instance) {
        TutorialManager::Instance->ShowTutorial(IntroTutorialID);
    }
}

// Can be called repeatedly: Initialize uses it for the first fill and OnDishMade for the refresh.
// Rows are hidden first, so those beyond the current dish count, or all of them when the config is
// absent, do not keep showing old dishes.
void FoodFestivalMenu::InitializeDishes() {
    for (FoodFestivalDish* row : _dishes) {
        if (row) row->Disable();
    }
    if (!FoodFestivalManager::FoodFestivalData || !FoodFestivalManager::FoodFestivalData->FoodFestivalConfig) {
        return;
    }
    const std::vector<M::FoodFestivalDish> dishes =
        FoodFestivalManager::FoodFestivalData->FoodFestivalConfig->Dishes.value_or(std::vector<M::FoodFestivalDish>{});
    if (_dishesPrefabFactory) {
        _dishesPrefabFactory->CreateInstances(_dishes, static_cast<int>(dishes.size()));
    }
    Ref<FoodFestivalMenu> self(this);
    const std::vector<int32_t>& made = FoodFestivalManager::MadeDishesIds;
    int32_t madeCount = 0;
    // The loop stops at the shorter of the two lists, so it never indexes past the rows that
    // exist.
    for (size_t i = 0; i < dishes.size() && i < _dishes.size(); ++i) {
        const bool isMade = std::find(made.begin(), made.end(), dishes[i].Id) != made.end();
        madeCount += isMade ? 1 : 0;
        _dishes[i]->Initialize(dishes[i], isMade, FoodFestivalManager::CanMakeDish(dishes[i]),
                               [self](const M::FoodFestivalDish& dish) {
                                   if (self) self->OnDishClick(dish);
                               });
    }
    FitDishListToRows();
    const int32_t dishCount = static_cast<int32_t>(dishes.size());
    if (_madeDishesBarFillImage) {
        // With 5 dishes of which 2 are made, the fill is 0.4 and the text below reads "2/5". An
        // empty dish list gives 0 rather than a division by zero.
        _madeDishesBarFillImage->SetFillAmount(dishCount > 0 ? static_cast<float>(madeCount) / static_cast<float>(dishCount) : 0);
    }
    if (_madeDishesProgressText) {
        _madeDishesProgressText->text = std::to_string(madeCount) + "/" + std::to_string(dishCount);
    }
}

void FoodFestivalMenu::FitDishListToRows() {
    if (!_dishesScrollView || !_dishesScrollView->content || !_dishesPrefabFactory ||
        !_dishesPrefabFactory->_layoutGroup) {
        return;
    }
    RectTransform& content = *_dishesScrollView->content;
    const float view = _dishesScrollView->viewport ? _dishesScrollView->viewport->rect().height : 0;
    // With a view of 900, rows needing 600 give a content height of 900, and rows needing 1400
    // give 1400. A scroll view without a viewport counts as height 0, so the rows alone decide.
    content.sizeDelta.y = std::max(view, _dishesPrefabFactory->_layoutGroup->preferredSize().y);
}

void FoodFestivalMenu::OnDishClick(const Pelmora::Models::FoodFestivalDish& dish) {
    // Clears the selection mark on every row first, so the mark of an earlier choice does not
    // remain.
    for (FoodFestivalDish* row : _dishes) {
        if (row) row->DisableIsSelectedUI();
    }
    Ref<FoodFestivalMenu> self(this);
    if (_makeDishArea) {
        _makeDishArea->Initialize(dish, [self] {
            if (self) self->OnDishMade();
        });
    }
}

void FoodFestivalMenu::OnDishMade() {
    InitializeDishes();
    if (!_dialoguesManager) {
        return;
    }
    Ref<Popup> help = _helpPopup;
    _dialoguesManager->CheckShowingDialogues([help] {
        // The count is read when the callback runs, not when it is handed over. Help opens only
        // while exactly one dish has been made, so later dishes do not bring it up again.
        if (help && FoodFestivalManager::MadeDishesIds.size() == 1) help->EnablePopup();
    });
}

void FoodFestivalMenu::OnPlayButtonClick() {
    if (_isPlayButtonClicked) {
        return;
    }
    const std::string scene = RunSceneName();
    // Checked before the click flag is set, so a failed attempt leaves the button usable.
    if (scene.empty() || !SceneManager::HasScene(scene)) {
        Log::Error("FoodFestivalMenu: there is no scene " + scene);
        return;
    }
    // Set before the load starts, so a second click during the asynchronous load cannot add the
    // run scene twice. Nothing in this class clears it.
    _isPlayButtonClicked = true;
    SceneManager::LoadSceneAsync(scene, LoadSceneMode::Additive);
}

void FoodFestivalMenu::OnEnable() {
    // The list's start: its first dish (the top of a vertical list).
    if (_dishesScrollView) _dishesScrollView->SetNormalizedPosition({0, 1});
    StartCoroutine(NudgeRewardsLayout());
}

Routine FoodFestivalMenu::NudgeRewardsLayout() {
    if (_rewardsLayoutGroup) _rewardsLayoutGroup->spacing += 0.01f;
    co_await WaitForEndOfFrame{};
    // The group is checked again because the coroutine was suspended until the end of the frame.
    if (_rewardsLayoutGroup) _rewardsLayoutGroup->spacing += 0.01f;
}
