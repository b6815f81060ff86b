/*
 * Ages, removes and emits particles once per update. Removal comes before the playing check, so
 * particles already out still expire after Stop, while disabling the component clears them at
 * once.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

void ParticleSystem::Play() {
    _playing = true;
    _playTime = 0;
}

void ParticleSystem::Stop() { _playing = false; }

void ParticleSystem::Clear() {
    _particles.clear();
    _toEmit = 0;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    for (auto& p : _particles) {
        p.age += dt;
    }
    std::erase_if(_particles, [this](const Particle& p) { return p.age >= startLifetime; });
    if (!_playing) {
        return;
    }
    _playTime += dt;
    if (!loop && _playTime >= duration) {
        _playing = false;
        return;
    }
    if (!emission.enabled) {
        return;
    }
    // Fractions carry over between frames: at rate 20 and 0.02 s per frame each adds 0.4, so the
    // third frame emits one and keeps 0.2.
    _toEmit += emission.rateOverTime * dt;
    Vector3 at = transform().position();
    while (_toEmit >= 1) {
        _toEmit -= 1;
        // At the cap the emission is still used up, so no burst follows when room returns.
        if (static_cast<int>(_particles.size()) < maxParticles) {
            _particles.push_back({at, 0});
        }
    }
}

} // namespace engine
