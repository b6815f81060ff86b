#pragma once
#include "engine/Event.h"
#include "engine/EventHandlers.h"
#include "engine/Selectable.h"

namespace engine {

class RectTransform;

// A value between `minValue` and `maxValue` set by pressing or dragging along the
// slider's rectangle (left to right). `fillRect` is stretched to show the value.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Event<float> onValueChanged;

    float value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    void SetFromPointer(Vector2 position);
    void UpdateFill();
    float _value = 0;
};

} // namespace engine
