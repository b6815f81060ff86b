#pragma once
#include "engine/BoxCollider2D.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/EventHandlers.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "gameplay/kitchen/FoodSet.h"

class DropZone;

// A kitchen item the finger picks up: it carries a food set, follows the pointer on the
// "OnAir" layer with its collider off (so the zones under it take the pointer), and on
// release hands itself to the zone under it. What a drop does to the item's source (hide
// it, fly it home, count it down) is wired to its four events.
class Draggable : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    static constexpr float TweenSeconds = 0.25f;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // The zone the carried item is over; none to clear.
    void SetIsInDropZone(DropZone* zone);
    // The zone's verdict on the carried set.
    void OnDrop(bool isInProperDropZone);
    // Flies the item back to its resting place; the tween-complete event follows.
    void Tween();
    // Back at the resting place (once recorded), collider on, pictures on "OnTable".
    void ResetDraggedObjectProperties();
    // Forgets the resting place after the layout moved; it is recorded again at the next drag.
    void ResetPosition();

    ::FoodSet& FoodSet() { return _foodSet; }
    const ::FoodSet& FoodSet() const { return _foodSet; }
    DropZone* dropZone() const { return _dropZone.get(); }
    bool IsCarried() const { return _isCarried; }
    bool IsOriginalPositionRecorded() const { return _isOriginalPositionRecorded; }
    engine::Vector3 originalPosition() const { return _originalPosition; }
    engine::GameObject& DraggedObject() const;

    // Set by the scene builder.
    ::FoodSet _foodSet;
    // The object that moves; this object when empty.
    engine::Ref<engine::GameObject> _draggedObjectTransform;
    engine::Event<> _onDragBeginEvent;
    engine::Event<> _onDragEndEvent;
    engine::Event<> _onSuccessfulDropEvent;
    engine::Event<> _onTweenCompleteEvent;

private:
    void Start() override;
    void OnEnable() override;
    void SetPicturesLayer(const char* layer);
    static engine::Vector3 PointerWorld(const engine::PointerEventData& eventData);

    engine::Ref<engine::BoxCollider2D> _collider;
    // A separate flag rather than the zero point, so that an item resting at the world
    // origin is still put back.
    engine::Vector3 _originalPosition{};
    bool _isOriginalPositionRecorded = false;
    engine::Vector3 _offset{};
    engine::Ref<DropZone> _dropZone;
    engine::Vector3 _localPosition{};
    bool _isCarried = false;
};
