#pragma once
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "shell/LocalizeRtlText.h"
#include "shell/ParticlesManager.h"

// The main menu's header: the player's coins, gems, level and experience bar, read from
// the store at every refresh (the wallet keeps no copy here). Reward flights land on its
// counters, which change when the particles arrive.
class MainMenuHeaderManager : public engine::Component {
public:
    static constexpr const char* MaxLevelKey = "header_xp_max_level";
    static constexpr float MoveDownSeconds = 1.0f;
    static constexpr float MoveUpSeconds = 0.5f;

    static MainMenuHeaderManager* Instance;

    void UpdateResources();
    void UpdateXP();
    void PlayCoinParticlesAnimation(engine::Vector3 from);
    void PlayGemParticlesAnimation(engine::Vector3 from);
    // Slides the header in from above its place, and out again.
    void MoveDown();
    void MoveUp();

    // Set by the scene builder.
    engine::Ref<ParticlesManager> _particlesManager;
    engine::Ref<engine::Text> _headerCoinText;
    engine::Ref<engine::Text> _headerGemText;
    engine::Ref<engine::Text> _headerLevelText;
    engine::Ref<LocalizeRtlText> _headerXPText;
    engine::Ref<engine::Image> _xpBar;
    engine::Ref<engine::RectTransform> _rectTransform;

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
