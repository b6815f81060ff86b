#pragma once
#include "engine/Event.h"
#include "engine/EventHandlers.h"
#include "engine/Selectable.h"

namespace engine {

class Graphic;

// An on/off switch: a tap flips it; `graphic` (the check mark) is shown while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void OnEnable() override { ShowGraphic(); }
    void ShowGraphic();
    bool _isOn = false;
};

} // namespace engine
