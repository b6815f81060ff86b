/*
 * Carries an item from press to release. The first drag records where it rests, each drag event
 * places it at the pointer plus a fixed offset, and the release hands it to the zone last stored
 * through SetIsInDropZone. The zone answers through OnDrop, which fires either the success event
 * or the same end event as a release over no zone. A failed release does not move the item here;
 * Tween or ResetDraggedObjectProperties brings it back, and both need the recorded position.
 */
#include "gameplay/kitchen/Draggable.h"

#include "engine/Camera.h"
#include "engine/SortingLayer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tweens.h"
#include "gameplay/kitchen/DropZone.h"
#include "gameplay/tutorial/TutorialManager.h"

using namespace engine;

GameObject& Draggable::DraggedObject() const {
    return _draggedObjectTransform ? *_draggedObjectTransform : gameObject();
}

void Draggable::Start() {
    GameObject& moving = DraggedObject();
    _collider = moving.GetComponent<BoxCollider2D>();
    _localPosition = moving.transform().localPosition;
}

void Draggable::OnEnable() { ResetDraggedObjectProperties(); }

Vector3 Draggable::PointerWorld(const PointerEventData& eventData) {
    return Camera::MainView().ScreenToWorldPoint(eventData.position, 0);
}

void Draggable::SetPicturesLayer(const char* layer) {
    for (auto* renderer : DraggedObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        renderer->sortingLayerName = layer;
    }
}

void Draggable::OnBeginDrag(PointerEventData& eventData) {
    GameObject& moving = DraggedObject();
    // Recorded once and kept across drags, so a drag that begins while the item is away from its
    // resting place does not overwrite that place.
    if (!_isOriginalPositionRecorded) {
        _originalPosition = moving.transform().position();
        _isOriginalPositionRecorded = true;
    }
    // Keeps the grabbed point under the finger: resting at x 5 and pressed at x 4.8, the offset is
    // 0.2, so a pointer at x 7 puts the item at 7.2.
    _offset = _originalPosition - PointerWorld(eventData);
    SetPicturesLayer(SortingLayer::OnAir);
    if (_collider) {
        _collider->SetEnabled(false);
    }
    _isCarried = true;
    // A zone remembered from before must not receive this drag; zones set themselves again when
    // the pointer enters them.
    _dropZone.reset();
    _onDragBeginEvent.Invoke();
    if (TutorialManager::Instance) {
        TutorialManager::Instance->OnGameEventToAdvanceOccur(GameEventToAdvanceTutorial::BeginDrag);
    }
}

void Draggable::OnDrag(PointerEventData& eventData) {
    DraggedObject().transform().SetPosition(PointerWorld(eventData) + _offset);
}

void Draggable::OnEndDrag(PointerEventData&) {
    _isCarried = false;
    // A zone that went away under the item (a customer who left) serves no one.
    DropZone* zone = _dropZone.get();
    // Cleared before the zone's handler runs, so the item holds no old zone whatever that handler
    // does.
    _dropZone.reset();
    if (zone && zone->isActiveAndEnabled()) {
        zone->OnDrop(*this);
        return;
    }
    _onDragEndEvent.Invoke();
    if (TutorialManager::Instance) {
        TutorialManager::Instance->OnGameEventToBacktrackOccur(GameEventToBacktrackTutorial::FailedDrop);
    }
}

void Draggable::SetIsInDropZone(DropZone* zone) { _dropZone = zone; }

void Draggable::OnDrop(bool isInProperDropZone) {
    if (isInProperDropZone) {
        _onSuccessfulDropEvent.Invoke();
        if (TutorialManager::Instance) {
            TutorialManager::Instance->OnGameEventToAdvanceOccur(GameEventToAdvanceTutorial::SuccessfulDrop);
        }
        return;
    }
    _onDragEndEvent.Invoke();
    if (TutorialManager::Instance) {
        TutorialManager::Instance->OnGameEventToBacktrackOccur(GameEventToBacktrackTutorial::FailedDrop);
    }
}

void Draggable::Tween() {
    GameObject& moving = DraggedObject();
    auto done = [this] {
        ResetDraggedObjectProperties();
        _onTweenCompleteEvent.Invoke();
    };
    // With no recorded place there is nowhere to fly to, so the completion runs at once and
    // listeners still get their event.
    if (!_isOriginalPositionRecorded) {
        done();
        return;
    }
    Tweens::Move(moving.transform(), _originalPosition, TweenSeconds).OnComplete(done);
}

void Draggable::ResetDraggedObjectProperties() {
    GameObject& moving = DraggedObject();
    if (_isOriginalPositionRecorded) {
        moving.transform().SetPosition(_originalPosition);
    }
    // The collider is looked up in Start, so a reset that runs earlier skips this step.
    if (_collider) {
        _collider->SetEnabled(true);
    }
    SetPicturesLayer(SortingLayer::OnTable);
}

void Draggable::ResetPosition() {
    // The local position from Start puts the item back relative to its parent, wherever the parent
    // now is. Clearing the flag makes the next drag record the new world position; an item with
    // nothing recorded is left as it is.
    if (_isOriginalPositionRecorded) {
        DraggedObject().transform().localPosition = _localPosition;
        _isOriginalPositionRecorded = false;
        _originalPosition = {};
    }
}
