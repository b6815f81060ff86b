#pragma once
#include <cstdint>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "gameplay/kitchen/CookingAppliance.h"

// The coal braziers: each kebab or tomato button lights the coals and puts that item on
// the first free brazier; the coals go out when the last grilled item is taken.
class KababiBraziers : public engine::Component {
public:
    static constexpr float CoalsOutSeconds = 0.5f;
    static constexpr int32_t KababKoobidehCookable = 0;
    static constexpr int32_t TomatoCookable = 1;
    static constexpr int32_t JujehKababCookable = 2;
    static constexpr int32_t KababBargCookable = 3;

    void OnKababKoobidehClick();
    void OnTomatoClick();
    void OnJujehKababClick();
    void OnKababBargClick();
    // A grilled item was taken away.
    void OnSuccessfulDrop();

    // Set by the scene builder.
    std::vector<engine::Ref<CookingAppliance>> _braziers;
    engine::Ref<engine::GameObject> _glowingCoals;
    engine::Ref<engine::AudioSource> _coalAudioSource;

private:
    void Start() override;
    engine::Routine PutCoalsOut();
    void StartOnFreeBrazier(int32_t cookableIndex);
    void ShowCoals(bool shown);
};
