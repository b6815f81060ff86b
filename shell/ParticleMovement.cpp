/*
 * Flies a particle trail from one point to another, then hides its object and runs the caller's
 * callback. Hiding it is what marks the flight as free for reuse.
 */
#include "shell/ParticleMovement.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"

void ParticleMovement::Initialize(engine::Vector3 start, engine::Vector3 destination, std::function<void()> onComplete) {
    transform().SetPosition(start);
    if (_particle) {
        _particle->emission.enabled = true;
    }
    gameObject().SetActive(true);
    engine::Ref<ParticleMovement> self(this);
    auto& path = engine::Tweens::Path(transform(), {start, destination}, FlightSeconds, 5).SetEase(engine::Ease::InOutCubic);
    auto& sequence = engine::Tweens::NewSequence();
    sequence.Append(path);
    // Emission stops 0.35 s before the flight ends (1.15 of 1.5 s), while the object is still
    // moving.
    sequence.InsertCallback(EmissionOffSeconds, [self] {
        if (self && self->_particle) {
            self->_particle->emission.enabled = false;
        }
    });
    sequence.SetUpdate(true).OnComplete([self, onComplete] {
        if (self) {
            self->gameObject().SetActive(false);
        }
        if (onComplete) {
            onComplete();
        }
    });
    sequence.SetTarget(&gameObject());
}
