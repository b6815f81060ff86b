#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Signal.h"

class Popup;

// The back key (Escape): it answers the top-most open popup through that popup's back
// button, and where nothing is open outside a level it asks whether to quit. The list of
// popups is shared by every loaded scene.
class BackButtonManager : public engine::Component {
public:
    static void RegisterPopup(Popup* popup);
    static void UnregisterPopup(Popup* popup);
    static void OnBackButtonPress();
    // Asked first on every press: a subscriber sets the flag to swallow the press. Order 0:
    // a running tutorial blocks the key.
    static engine::Signal<bool&>& BackKeyBlocked();
    // The registered popups, highest canvas order first.
    static std::vector<Popup*> Popups();
    // Forgets the popups and the last handled press (a fresh process).
    static void ResetStatics();

    static constexpr const char* GameplaySceneMarker = "Gameplay";
    static constexpr const char* QuitTitleKey = "dialog_popup_quit_title";
    static constexpr const char* QuitDescriptionKey = "dialog_popup_quit_description";

private:
    void Update() override;
    static void Prune();

    static inline std::vector<engine::Ref<Popup>> _popups;
    // One press is handled once per frame however many scenes have a manager.
    static inline int _lastHandledFrame = -1;
};
