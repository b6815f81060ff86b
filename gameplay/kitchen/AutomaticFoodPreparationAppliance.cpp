/*
 * Prepares items one after another and keeps the row of pictures in step with them. After the
 * level begins, StartPreparingNextFood starts the PrepareFood routine, which calls it again at its
 * end, so the chain runs until the appliance is full. A successful drop lowers the count and
 * restarts the chain. The drag methods only move pictures and the blink, because a dragged item
 * still counts until it is dropped successfully.
 */
#include "gameplay/kitchen/AutomaticFoodPreparationAppliance.h"

#include <algorithm>

#include "gameplay/kitchen/FoodPreparationSetup.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "gameplay/run/LevelRun.h"
#include "gameplay/tutorial/TutorialManager.h"
#include "shell/SoundManager.h"

using namespace engine;

void AutomaticFoodPreparationAppliance::Initialize() {
    FoodPreparationSetup setup =
        FoodPreparationSetup::Read("AutomaticFoodPreparationAppliance", _foodPreparationApplianceName, _foodImages.size());
    _prepTime = setup.prepTime;
    _capacity = setup.capacity;
    // Read again while the level runs (a run's upgrade): a full appliance given more
    // places fills them at once.
    if (_isWorking) {
        StartPreparingNextFood();
    }
}

void AutomaticFoodPreparationAppliance::Start() {
    Initialize();
    if (_draggable) {
        _draggable->SetEnabled(false);
    }
    for (auto& image : _foodImages) {
        if (image) {
            image->gameObject().SetActive(false);
        }
    }
    StartCoroutine(WaitForLevelThenPrepare());
}

Routine AutomaticFoodPreparationAppliance::WaitForLevelThenPrepare() {
    // The run says when its shift has begun (a festival run's, not a level's).
    co_await WaitUntil{[] { return LevelRun::IsInGameplay(); }};
    StartPreparingNextFood();
}

// Ready items fill the places from 0. With capacity 3 and 2 ready, the result is min(2, 2) = 2,
// the place being filled; with 3 ready it is min(2, 3) = 2, the top item. Dragging one of 2 gives
// min(2, 1) = 1, so the row looks one item shorter.
int32_t AutomaticFoodPreparationAppliance::MostRecentPreparedOrInPreparationFoodIndex() const {
    return std::min(_capacity - 1, _currentPreparedFoodCount - (_isFoodDragged ? 1 : 0));
}

SpriteRenderer* AutomaticFoodPreparationAppliance::ImageAt(int32_t index) const {
    // Covers -1 as well, which stands for no blinking place and is also the result for a capacity
    // of 0.
    if (index < 0 || static_cast<size_t>(index) >= _foodImages.size()) {
        return nullptr;
    }
    return _foodImages[static_cast<size_t>(index)].get();
}

void AutomaticFoodPreparationAppliance::ShowImage(int32_t index, bool shown) {
    if (SpriteRenderer* image = ImageAt(index)) {
        image->gameObject().SetActive(shown);
    }
}

void AutomaticFoodPreparationAppliance::StartBlink(int32_t index) {
    StopBlink();
    SpriteRenderer* image = ImageAt(index);
    if (!image) {
        return;
    }
    _blinkingIndex = index;
    image->gameObject().SetActive(true);
    // The image is also the tween's target, which is how StopBlink finds the tween to kill.
    Tweens::ToAlpha([image] { return image->color; }, [image](const Color& c) { image->color = c; }, 0, BlinkSeconds,
                    image)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
}

void AutomaticFoodPreparationAppliance::StopBlink() {
    if (SpriteRenderer* image = ImageAt(_blinkingIndex)) {
        Tweens::Kill(image);
        // A killed blink leaves the picture partly faded, so its full colour is put back.
        image->color = Color::White();
    }
    _blinkingIndex = -1;
}

void AutomaticFoodPreparationAppliance::StartPreparingNextFood() {
    _isWorking = true;
    // One item at a time: a second call during preparation does nothing, since PrepareFood
    // continues the chain itself.
    if (_isPreparing || _currentPreparedFoodCount >= _capacity) {
        return;
    }
    _isPreparing = true;
    StartCoroutine(PrepareFood());
}

Routine AutomaticFoodPreparationAppliance::PrepareFood() {
    StartBlink(MostRecentPreparedOrInPreparationFoodIndex());
    float elapsed = 0;
    while (elapsed < static_cast<float>(_prepTime)) {
        co_await NextFrame{};
        // While the gate is closed no time is added, so preparation pauses and keeps its progress.
        if (!FoodPreparationSetup::GateOpen()) {
            co_await WaitUntil{&FoodPreparationSetup::GateOpen};
        }
        elapsed += Time::deltaTime();
    }
    StopBlink();
    _currentPreparedFoodCount += 1;
    if (_draggable) {
        _draggable->SetEnabled(true);
    }
    // Must be cleared before the call at the end, which would otherwise return at once and stop
    // the chain.
    _isPreparing = false;
    if (TutorialManager::Instance) {
        TutorialManager::Instance->OnGameEventToAdvanceOccur(GameEventToAdvanceTutorial::FoodPrepared,
                                                             _foodPreparationApplianceName);
    }
    if (auto* sound = SoundManager::Instance.get()) {
        sound->PlaySound(_onReadySound);
    }
    StartPreparingNextFood();
}

// The index is taken before the drag flag is set and again after it. With 2 of 3 ready and the
// third in preparation, picture 2 is hidden and the blink moves down to place 1.
void AutomaticFoodPreparationAppliance::OnDragBegin() {
    const int32_t index = MostRecentPreparedOrInPreparationFoodIndex();
    if (_blinkingIndex == index) {
        StopBlink();
    }
    ShowImage(index, false);
    _isFoodDragged = true;
    if (_isPreparing) {
        StartBlink(MostRecentPreparedOrInPreparationFoodIndex());
    }
}

// Undoes OnDragBegin: the blink leaves place 1, whose picture stays on as a ready item, and
// returns to place 2.
void AutomaticFoodPreparationAppliance::OnFailedDrop() {
    if (_blinkingIndex == MostRecentPreparedOrInPreparationFoodIndex()) {
        StopBlink();
    }
    _isFoodDragged = false;
    const int32_t index = MostRecentPreparedOrInPreparationFoodIndex();
    ShowImage(index, true);
    if (_isPreparing) {
        StartBlink(index);
    }
}

void AutomaticFoodPreparationAppliance::OnSuccessfulDrop() {
    _isFoodDragged = false;
    // The count falls as the drag flag clears, so the index stays the same (2 - 1 = 1 before, 1
    // after) and a running blink needs no move.
    _currentPreparedFoodCount -= 1;
    if (_draggable) {
        _draggable->SetEnabled(_currentPreparedFoodCount > 0);
    }
    StartPreparingNextFood();
}
