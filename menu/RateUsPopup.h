#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "shell/Popup.h"

// Asks a player who has played five levels of the first stage to rate the game in the
// store the build is for; either answer ends the asking for good.
class RateUsPopup : public engine::Component {
public:
    static constexpr const char* IsRatedKey = "IsRated";
    static constexpr int MinPlayedLevels = 5;
    static constexpr const char* MyketAddress = "myket://comment?id=com.tesk.tarvash";
    static constexpr const char* GooglePlayAddress = "market://details?id=com.tesk.tarvash";
    // Cafe Bazaar's rating page: its app takes this address (an edit action in its package).
    static constexpr const char* CafeBazaarAddress = "bazaar://details?id=com.tesk.tarvash";

    static inline RateUsPopup* Instance = nullptr;

    // Opens the popup of the menu when the player qualifies.
    static void CheckShowPopup();
    void OnYesButtonClick();
    void OnNoButtonClick();

    // Set by the scene builder.
    engine::Ref<Popup> _popup;

private:
    void Awake() override;
    void OnDestroy() override;
};
