#pragma once
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/EventHandlers.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class RectTransform;

// A scroll view: dragging moves `content` inside `viewport` (this object's rectangle when
// none is set), never beyond the content's edges. The normalized position is 0 at the
// bottom (left) edge of the content and 1 at its top (right) edge.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    Event<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    Rect ViewRect() const;
    void MoveTo(Vector2 position);
    // Keeps the content inside the view.
    void Clamp();
};

} // namespace engine
