/*
 * Switches a component on and off and ties its coroutines to it, leaving activation to World and
 * the running of routines to RoutineRunner.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }

const std::string& Component::name() const { return _gameObject->name(); }

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (_enabled == value) {
        return;
    }
    // Stored before the activity check, so a change made on an inactive object is remembered and
    // counts once the object becomes active.
    _enabled = value;
    World::NoteStructureChange();
    if (_destroyed || !_gameObject->activeInHierarchy()) {
        return;
    }
    if (value) {
        World::Activate(this);
    } else if (_enableCalled) {
        // Cleared before the hook runs, so an OnDisable that throws is not owed a second call.
        _enableCalled = false;
        try {
            OnDisable();
        } catch (const std::exception& e) {
            Log::Error("Exception in OnDisable of " + name() + ": " + e.what());
        }
    }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // `_enabled` is not tested: a disabled component on an active object can still start routines.
    if (_destroyed || !_gameObject->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return RoutineRunner::Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) { RoutineRunner::Stop(handle); }

void Component::StopAllCoroutines() { RoutineRunner::StopAllOwnedBy(this); }

} // namespace engine
