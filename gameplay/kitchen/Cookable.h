#pragma once
#include <string>

#include "engine/AudioClip.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

// One kind of item on one cooking appliance. It lives on the item object, which is shown
// while the item is on the appliance; each new item (the object switched on again) plays
// its sounds and reports itself anew, while an item picked up and put back does not.
class Cookable : public engine::Component {
public:
    void OnStartCooking();
    void OnRaw();
    void OnReady(const std::string& applianceName);
    void OnBurnt();
    void OnDrag();
    void Disable();
    bool IsActive() const;

    bool isReady() const { return _isReady; }
    bool isBurnt() const { return _isBurnt; }
    engine::GameObject& Item() const;

    // Set by the scene builder.
    std::string _foodName;
    // The item object; this object when empty.
    engine::Ref<engine::GameObject> _item;
    engine::Ref<engine::GameObject> _isCookingObject;  // steam or flame; optional
    engine::Event<> _onRawEvent;
    engine::Event<> _onReadyEvent;
    engine::Event<> _onBurntEvent;
    engine::AudioClipRef _onStartCookingSound;
    engine::AudioClipRef _onReadySound;
    engine::AudioClipRef _onBurntSound;

private:
    void OnEnable() override;

    bool _isInitialSoundPlayed = false;
    bool _isReady = false;
    bool _isBurnt = false;
};
