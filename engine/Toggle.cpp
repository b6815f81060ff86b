/*
 * Keeps a switch's state and its graphic in step: clicks and SetIsOn both go through
 * SetIsOnWithoutNotify, so the graphic has been updated before onValueChanged fires.
 */
#include "engine/Toggle.h"

#include "engine/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == _isOn) {
        return;
    }
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    _isOn = value;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (graphic) {
        graphic->SetEnabled(_isOn);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) {
        SetIsOn(!_isOn);
    }
}

} // namespace engine
