/*
 * Deactivates the whole object, not just this component, so its children vanish with it.
 */
#include "shell/DisableObjectOnAnimationEnd.h"

#include "engine/GameObject.h"

void DisableObjectOnAnimationEnd::Disable() { gameObject().SetActive(false); }
