/*
 * Declares one single-method interface per pointer event, so the event system can find a
 * component's handlers by dynamic_cast. Each method gets the pointer's own record by reference, so
 * changes a handler makes are seen by later steps of the same press.
 */
#pragma once
#include "engine/PointerEventData.h"

namespace engine {

// The pointer handler interfaces. A component implements the ones it needs; the event
// system calls them only on components that are enabled on active objects.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
// Virtual inheritance here and below leaves a component with several handlers just one
// IEventSystemHandler base.
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
// Begin and end drag go to the object chosen for its IDragHandler, so an object without one gets
// neither.
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

} // namespace engine
