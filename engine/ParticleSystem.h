#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Emits short-lived particles at its object's position while playing and while emission
// is on; particles already out live their lifetime where they were emitted (a trail that
// dies out behind a moving emitter).
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        float age;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 20;
    };

    EmissionModule emission;
    float startLifetime = 0.5f;
    int maxParticles = 200;
    bool playOnAwake = true;
    bool loop = true;
    // Length of one emission pass when not looping.
    float duration = 1;
    bool useUnscaledTime = false;

    void Play();
    // Stops emitting; the particles out fade away.
    void Stop();
    void Clear();
    bool isPlaying() const { return _playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    std::vector<Particle> _particles;
    bool _playing = false;
    float _playTime = 0;
    float _toEmit = 0;
};

} // namespace engine
