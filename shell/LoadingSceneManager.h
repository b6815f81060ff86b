#pragma once
#include "engine/Component.h"
#include "engine/Text.h"
#include "Models/Market.h"
#include "shell/GooglePlayPolicyPopup.h"

// The start-up scene's manager: fixes the store of this build, tunes the frame rate and
// screen sleep, initialises the player state in order, runs the consent step, gives the
// server a short chance to connect and log in, waits for open dialogs and loads the
// main menu as the only scene.
class LoadingSceneManager : public engine::Component {
public:
    // The store of this build; set when the manager wakes and never changed at run time.
    static inline Pelmora::Models::Market Market = Pelmora::Models::Market::CafeBazaar;
    // Writes `market` into the loading scene's manager (used when preparing a build).
    static void SetMarket(Pelmora::Models::Market market);

    // The continuation of the consent step.
    void CheckInternet();
    void LoadMainMenuScene();
    engine::Routine WaitForConnectingToServer();
    engine::Routine WaitForPopupsToClose();

    // How long the start-up waits for a login that has not completed once the server is
    // connected, counting only the time no dialog or popup is open; after it the game goes
    // on as if the server were not connected.
    static constexpr float LoginWaitBoundSeconds = 15.0f;

    // What the player is told when the saved game could not be read (it was kept aside and
    // a new game started) or when the store cannot save in this session.
    static constexpr const char* SaveKeptAsideTitleKey = "dialog_popup_save_kept_aside_title";
    static constexpr const char* SaveKeptAsideMessageKey = "dialog_popup_save_kept_aside_message";
    static constexpr const char* SaveNotSavedTitleKey = "dialog_popup_save_not_saved_title";
    static constexpr const char* SaveNotSavedMessageKey = "dialog_popup_save_not_saved_message";

    // Set by the scene builder.
    Pelmora::Models::Market _market = Pelmora::Models::Market::CafeBazaar;
    engine::Ref<GooglePlayPolicyPopup> _googlePlayPolicyPopup;
    engine::Ref<engine::Text> _gameVersionText;

private:
    // The policy popup, the app-wide dialog or the support popup.
    bool IsAnyPopupOpen() const;
    // Once per start, before the menu: the store's problem found as it opened, if any.
    static void TellStoreProblem();
    void Awake() override;
    void Start() override;
};
