/*
 * Keeps a value within two limits and mirrors it in the fill rectangle. Pointer presses and drags
 * go through SetFromPointer to SetValue, which raises onValueChanged only if the stored value
 * changed. The fill is redrawn when a value is set, so changing a limit directly shows at the next
 * set.
 */
#include "engine/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/RectTransform.h"

namespace engine {

void Slider::SetValue(float value) {
    float before = _value;
    SetValueWithoutNotify(value);
    if (_value != before) {
        onValueChanged.Invoke(_value);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    // std::clamp needs ordered limits, and minValue may be the larger one. With 10 to 0, a pointer
    // 20% along gives 8, and normalizedValue turns that back into 0.2.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) {
        value = std::round(value);
    }
    _value = value;
    UpdateFill();
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : Clamp01((_value - minValue) / (maxValue - minValue));
}

void Slider::UpdateFill() {
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {normalizedValue(), 1};
        fillRect->sizeDelta = {0, 0};
        fillRect->anchoredPosition = {0, 0};
    }
}

void Slider::SetFromPointer(Vector2 position) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    Rect r = rt->screenRect();
    // A rectangle without width counts as its left end, giving minValue.
    float t = r.width > 0 ? Clamp01((position.x - r.x) / r.width) : 0.0f;
    SetValue(Lerp(minValue, maxValue, t));
}

void Slider::OnPointerDown(PointerEventData& eventData) { SetFromPointer(eventData.position); }
void Slider::OnDrag(PointerEventData& eventData) { SetFromPointer(eventData.position); }

} // namespace engine
