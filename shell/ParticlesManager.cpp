/*
 * Sends a reward flight of the asked kind to its header counter. The three public methods differ
 * only in the pool, template and destination they hand to Fly, which reuses an idle flight or
 * builds one and then starts it.
 */
#include "shell/ParticlesManager.h"

#include "engine/Log.h"

void ParticlesManager::StartCoinParticleMovement(engine::Vector3 start, std::function<void()> onComplete) {
    Fly(_coinParticleMovements, _coinParticleMovementPrefab, _coinDestination, start, std::move(onComplete));
}

void ParticlesManager::StartGemParticleMovement(engine::Vector3 start, std::function<void()> onComplete) {
    Fly(_gemParticleMovements, _gemParticleMovementPrefab, _gemDestination, start, std::move(onComplete));
}

void ParticlesManager::StartTimeParticleMovement(engine::Vector3 start, std::function<void()> onComplete) {
    Fly(_timeParticleMovements, _timeParticleMovementPrefab, _timeDestination, start, std::move(onComplete));
}

void ParticlesManager::Fly(std::vector<engine::Ref<ParticleMovement>>& pool, const Prefab& prefab,
                             const engine::Ref<engine::RectTransform>& destination, engine::Vector3 start,
                             std::function<void()> onComplete) {
    // Flights destroyed elsewhere leave empty references; they must go before the loop below
    // dereferences the entries.
    std::erase_if(pool, [](const engine::Ref<ParticleMovement>& m) { return !m; });
    ParticleMovement* flight = nullptr;
    for (auto& m : pool) {
        if (!m->IsActive()) {
            flight = m.get();
            break;
        }
    }
    if (!flight) {
        engine::GameObject* made = prefab ? prefab(&gameObject()) : nullptr;
        flight = made ? made->GetComponent<ParticleMovement>() : nullptr;
        if (!flight) {
            // Here the request ends: no flight starts and onComplete is not run.
            engine::Log::Error("ParticlesManager's template did not build a particle flight");
            return;
        }
        // The new flight joins the pool, so a later request can reuse it once it has hidden
        // itself.
        pool.emplace_back(flight);
    }
    engine::Vector3 to = destination ? destination->transform().position() : engine::Vector3{};
    flight->Initialize(start, to, std::move(onComplete));
}
