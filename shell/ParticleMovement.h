#pragma once
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"

// One reward flight: a trail of particles from where the reward was won to the header.
class ParticleMovement : public engine::Component {
public:
    static constexpr float FlightSeconds = 1.5f;
    static constexpr float EmissionOffSeconds = 1.15f;

    void Initialize(engine::Vector3 start, engine::Vector3 destination, std::function<void()> onComplete);
    bool IsActive() const { return gameObject().activeInHierarchy(); }

    // Set by the scene builder.
    engine::Ref<engine::ParticleSystem> _particle;
};
