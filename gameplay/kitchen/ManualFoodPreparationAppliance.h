#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "gameplay/kitchen/Draggable.h"

// An appliance that prepares a whole batch, up to its capacity, when tapped; one
// draggable over the row takes the top item.
class ManualFoodPreparationAppliance : public engine::Component {
public:
    void Initialize();
    void OnApplianceClick();
    void OnDragBegin();
    void OnFailedDrop();
    void OnSuccessfulDrop();

    int32_t currentPreparedFoodCount() const { return _currentPreparedFoodCount; }
    bool isPreparing() const { return _isPreparing; }
    int32_t capacity() const { return _capacity; }

    // Set by the scene builder.
    std::string _foodPreparationApplianceName;
    engine::Ref<Draggable> _draggable;
    engine::AudioClipRef _onReadySound;
    std::vector<engine::Ref<engine::GameObject>> _items;  // one per place
    engine::Event<> _onBeginEvent;
    engine::Event<> _onPreparedEvent;

private:
    void Start() override;
    engine::Routine PrepareBatch();
    void ShowItem(int32_t index, bool shown);

    int32_t _prepTime = 0;
    int32_t _capacity = 0;
    bool _isPreparing = false;
    int32_t _currentPreparedFoodCount = 0;
};
