/*
 * Asks the canvas groups only when the widget's own flag is set.
 */
#include "engine/Selectable.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Interactable(gameObject()); }

} // namespace engine
