/*
 * Holds the pools, templates and destinations from which reward flights are started. A pool grows
 * only when all its flights are busy, so its size follows the largest number in the air at once.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "shell/ParticleMovement.h"

// Pools of reward flights, one per kind (coins, gems, time), each flying to its header
// counter.
class ParticlesManager : public engine::Component {
public:
    using Prefab = std::function<engine::GameObject*(engine::GameObject* parent)>;

    void StartCoinParticleMovement(engine::Vector3 start, std::function<void()> onComplete);
    void StartGemParticleMovement(engine::Vector3 start, std::function<void()> onComplete);
    void StartTimeParticleMovement(engine::Vector3 start, std::function<void()> onComplete);

    // Set by the scene builder.
    std::vector<engine::Ref<ParticleMovement>> _coinParticleMovements;
    std::vector<engine::Ref<ParticleMovement>> _gemParticleMovements;
    std::vector<engine::Ref<ParticleMovement>> _timeParticleMovements;
    // Called with the manager's own object as parent; the object it returns must carry a
    // ParticleMovement.
    Prefab _coinParticleMovementPrefab;
    Prefab _gemParticleMovementPrefab;
    Prefab _timeParticleMovementPrefab;
    // Its position is read once as a flight starts, so a counter that moves later is not followed.
    engine::Ref<engine::RectTransform> _coinDestination;
    engine::Ref<engine::RectTransform> _gemDestination;
    engine::Ref<engine::RectTransform> _timeDestination;

private:
    // Changes the pool in place: drops dead entries and may append a new flight.
    void Fly(std::vector<engine::Ref<ParticleMovement>>& pool, const Prefab& prefab,
               const engine::Ref<engine::RectTransform>& destination, engine::Vector3 start,
               std::function<void()> onComplete);
};
