/*
 * Turns a press of Escape into one answer: a subscriber may block it, else the first active popup
 * takes it, else the quit question opens unless a gameplay scene is active. Popups register
 * themselves in a shared static list, kept sorted by canvas order, and the frame number of the
 * last press keeps several managers from answering it twice.
 */
#include "shell/BackButtonManager.h"

#include <algorithm>
#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "shell/DialogPopup.h"
#include "shell/Popup.h"
#include "engine/Runtime.h"


void BackButtonManager::Prune() {
    std::erase_if(_popups, [](const engine::Ref<Popup>& p) { return !p; });
}

void BackButtonManager::RegisterPopup(Popup* popup) {
    // Dead references must go first, because the sort below dereferences each entry.
    Prune();
    if (!popup || std::any_of(_popups.begin(), _popups.end(), [popup](auto& p) { return p.get() == popup; })) {
        return;
    }
    _popups.emplace_back(popup);
    // The order is read at registration, so a later change of a canvas order does not move its
    // popup. Equal orders keep the order of registration.
    std::stable_sort(_popups.begin(), _popups.end(),
                     [](const engine::Ref<Popup>& a, const engine::Ref<Popup>& b) { return a->CanvasOrder() > b->CanvasOrder(); });
}

void BackButtonManager::UnregisterPopup(Popup* popup) {
    std::erase_if(_popups, [popup](const engine::Ref<Popup>& p) { return !p || p.get() == popup; });
}

std::vector<Popup*> BackButtonManager::Popups() {
    Prune();
    std::vector<Popup*> out;
    for (auto& p : _popups) {
        out.push_back(p.get());
    }
    return out;
}

void BackButtonManager::Update() {
    // A press handled in frame 500 would otherwise still count as later than frame 3 after a
    // reset.
    if (_lastHandledFrame > engine::Time::frameCount()) {
        _lastHandledFrame = -1;  // the frame count started again (an engine reset)
    }
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || _lastHandledFrame == engine::Time::frameCount()) {
        return;
    }
    _lastHandledFrame = engine::Time::frameCount();
    OnBackButtonPress();
}

engine::Signal<bool&>& BackButtonManager::BackKeyBlocked() {
    static engine::Signal<bool&> signal;
    return signal;
}

void BackButtonManager::ResetStatics() {
    _popups.clear();
    _lastHandledFrame = -1;
}

void BackButtonManager::OnBackButtonPress() {
    bool blocked = false;
    BackKeyBlocked().Raise(blocked);
    if (blocked) {
        return;
    }
    // The first active popup ends the search, even while closing, so the quit question never opens
    // over it.
    for (Popup* popup : Popups()) {
        if (popup->IsActive()) {
            // A popup that is closing has already been answered: a second press must not
            // press its button again.
            if (!popup->IsClosing()) {
                popup->OnBackButtonClick();
            }
            return;
        }
    }
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // The marker may stand anywhere in the scene's name.
    if (active && active->name().find(GameplaySceneMarker) != std::string::npos) {
        return;
    }
    if (!DialogPopup::Instance) {
        return;
    }
    // The game waits for the answer: a festival run's clock and customers stand still
    // under the question.
    DialogPopup::Instance->ShowMessageWithYesNoButtons(
        DialogPopupIcon::Quit, [] { engine::Application::Quit(); }, nullptr, QuitTitleKey, QuitDescriptionKey, {});
    // Must follow the show call, which releases any earlier pause and marks the new question
    // unanswered.
    DialogPopup::Instance->HoldPauseUntilAnswered();
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    BackButtonManager::ResetStatics();
}};
} // namespace
