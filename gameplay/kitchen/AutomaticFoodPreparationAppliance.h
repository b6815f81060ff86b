#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"
#include "gameplay/kitchen/Draggable.h"

// An appliance that makes ready items by itself, one at a time up to its capacity, from
// the moment the level runs (a drinks machine). The place being filled blinks; one
// draggable over the row takes the top item.
class AutomaticFoodPreparationAppliance : public engine::Component {
public:
    static constexpr float BlinkSeconds = 1.0f;

    void Initialize();
    void OnDragBegin();
    void OnFailedDrop();
    void OnSuccessfulDrop();

    // The place of the item being prepared, or of the top item when full.
    int32_t MostRecentPreparedOrInPreparationFoodIndex() const;
    int32_t currentPreparedFoodCount() const { return _currentPreparedFoodCount; }
    bool isPreparing() const { return _isPreparing; }
    int32_t capacity() const { return _capacity; }
    int32_t blinkingIndex() const { return _blinkingIndex; }

    // Set by the scene builder.
    std::string _foodPreparationApplianceName;
    engine::Ref<Draggable> _draggable;
    engine::AudioClipRef _onReadySound;
    std::vector<engine::Ref<engine::SpriteRenderer>> _foodImages;  // one per place

private:
    void Start() override;
    engine::Routine WaitForLevelThenPrepare();
    void StartPreparingNextFood();
    engine::Routine PrepareFood();
    void StartBlink(int32_t index);
    void StopBlink();
    void ShowImage(int32_t index, bool shown);
    engine::SpriteRenderer* ImageAt(int32_t index) const;

    int32_t _prepTime = 0;
    int32_t _capacity = 0;
    bool _isFoodDragged = false;
    bool _isPreparing = false;
    int32_t _currentPreparedFoodCount = 0;
    int32_t _blinkingIndex = -1;
    bool _isWorking = false;  // the level has begun and the appliance prepares
};
