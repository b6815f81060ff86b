/*
 * Runs the single message box: each show call clears the previous dialog, sets icon, title and
 * message, reveals one group of buttons, stores the actions and opens the popup. A button handler
 * or the back key then takes the answer once, releases the pause if one is held, and runs the
 * stored action. The order inside a show matters, since clearing also empties the action slots and
 * rearms the answer flag. Login prompts, rejected actions and failed saves come in through the
 * connections made on waking.
 */
#include "shell/DialogPopup.h"

#include <algorithm>
#include <cctype>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "shell/SupportPopup.h"
#include "Networking/AuthenticationManager.h"
#include "state/GameplayActionsManager.h"
#include "engine/Runtime.h"


namespace {
constexpr const char* InvalidGameplayActionTitleKey = "dialog_popup_invalid_gameplay_action_title";
constexpr const char* InvalidGameplayActionMessageKey = "dialog_popup_invalid_gameplay_action_message";
// The player hears once per process that the game cannot save; later failures are logged.
bool saveFailureTold = false;
} // namespace

void DialogPopup::Awake() {
    // A second copy destroys itself and returns before it connects to anything, so the first one
    // keeps answering the signals.
    if (Instance && Instance.get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    AuthenticationManager::SetPrompts(this);
    _actionsRejected = GameplayActionsManager::ActionsRejected().Connect(0, [this] { ShowActionsRejected(); });
    _saveFailed = engine::PlayerPrefs::SaveFailed().Connect(0, [this](const std::string& reason) { OnSaveFailed(reason); });
}

void DialogPopup::OnDestroy() {
    // A dialog destroyed while its question is open must give its pause back, or the game's time
    // would stay paused with nobody left to release it.
    ReleasePause();
    // A duplicate being destroyed must not clear the reference to the dialog that stays.
    if (Instance.get() == this) {
        Instance.reset();
    }
    AuthenticationManager::ClearPrompts(this);
    _actionsRejected.Disconnect();
    _saveFailed.Disconnect();
}

engine::Signal<>& DialogPopup::Preparing() {
    // Built on first use, so a subscriber can connect without depending on the order in which
    // statics of different source files are initialised.
    static engine::Signal<> signal;
    return signal;
}

void DialogPopup::ShowRecommendedUpdate(const std::string& titleKey, const std::string& message) {
    // No action is needed for Later: that button then just closes the dialog.
    ShowRecommendedUpdateMessage(DialogPopupIcon::Update, nullptr, titleKey, message);
}

void DialogPopup::ShowForceUpdate(const std::string& titleKey, const std::string& message) {
    ShowForceUpdateMessage(DialogPopupIcon::Update, titleKey, message);
}

void DialogPopup::Ask(Question question, Action yes, Action no, const std::string& titleKey,
                      const std::string& messageKey, const std::vector<std::string>& replace) {
    DialogPopupIcon icon = question == Question::AnotherAccount ? DialogPopupIcon::ZividuVidod : DialogPopupIcon::None;
    ShowMessageWithYesNoButtons(icon, std::move(yes), std::move(no), titleKey, messageKey, replace);
}

// OK loads the server's account.
void DialogPopup::ShowActionsRejected() {
    ShowMessageWithOKButton(
        DialogPopupIcon::ZividuVidod, [] { AuthenticationManager::SelectAccountAfterAuthentication(true); },
        InvalidGameplayActionTitleKey, InvalidGameplayActionMessageKey, {});
}

void DialogPopup::OnSaveFailed(const std::string& reason) {
    if (saveFailureTold) {
        return;
    }
    // Set before the message is shown, not after, so further failures during the wait do not queue
    // more messages.
    saveFailureTold = true;
    // An open question is answered first: replacing it would lose the player's choice.
    StartCoroutine(ShowSaveFailedWhenClosed(reason));
}

// The reason is taken by value because the routine goes on after the caller's string may be gone;
// a reference would dangle across the wait.
engine::Routine DialogPopup::ShowSaveFailedWhenClosed(std::string reason) {
    co_await engine::WaitUntil{[this] { return !IsActive(); }};
    ShowMessageWithOKButton(DialogPopupIcon::ZividuVidod, nullptr, SaveFailedTitleKey, SaveFailedMessageKey,
                            {LeftToRight(reason)});
}

std::string DialogPopup::LeftToRight(const std::string& text) {
    // A LEFT-TO-RIGHT MARK at each end: the neutral characters there (a path's '/', a closing
    // parenthesis) take the text's direction. The text drawing knows no isolates.
    return "\u200e" + text + "\u200e";
}

void DialogPopup::Reset() {
    Preparing().Raise();
    for (auto* group : {&_okButtonObject, &_backButtonObject, &_yesNoButtonsObject, &_forceUpdateButtonObject,
                        &_recommendedUpdateButtonsObject}) {
        if (*group) {
            (*group)->SetActive(false);
        }
    }
    // The hidden groups' actions go too, so that no key or stray call can run an action of
    // an earlier dialog.
    _okButtonAction = _yesButtonAction = _noButtonAction = _backButtonAction = _laterButtonAction = nullptr;
    _shownGroup = Group::None;
    // Rearms the dialog for its next answer. OnLaterButtonClick also relies on this to notice that
    // its action showed another dialog.
    _answered = false;
    // A question replaced by another dialog is no longer waiting for its answer.
    ReleasePause();
}

void DialogPopup::HoldPauseUntilAnswered() {
    // Pushes at most one pause per dialog, however often it is called, and none once the dialog
    // has been answered, since no later answer would release it.
    if (!_holdsPause && !_answered) {
        _holdsPause = true;
        engine::Time::PushPause();
    }
}

void DialogPopup::ReleasePause() {
    // The flag pairs each pop with this dialog's own push. Replacing, answering and destroying can
    // therefore all call this without taking away a pause held by someone else.
    if (_holdsPause) {
        _holdsPause = false;
        engine::Time::PopPause();
    }
}

void DialogPopup::SetIcon(DialogPopupIcon icon) {
    // Without an icon the object is hidden and the old sprite stays on it; the next show with an
    // icon sets the sprite and turns the object on again.
    if (icon == DialogPopupIcon::None) {
        if (_iconObject) {
            _iconObject->SetActive(false);
        }
        return;
    }
    // The default for icons without a case of their own below.
    const std::string* sprite = &_zividuVidodIconSprite;
    switch (icon) {
    case DialogPopupIcon::Update: sprite = &_updateIconSprite; break;
    case DialogPopupIcon::Quit: sprite = &_quitIconSprite; break;
    case DialogPopupIcon::GiftBox: sprite = &_giftBoxIconSprite; break;
    case DialogPopupIcon::Internet: sprite = &_internetIconSprite; break;
    case DialogPopupIcon::Gem: sprite = &_gemIconSprite; break;
    case DialogPopupIcon::Coin: sprite = &_coinIconSprite; break;
    default: break;
    }
    if (_iconImage) {
        _iconImage->sprite = *sprite;
    }
    if (_iconObject) {
        _iconObject->SetActive(true);
    }
}

void DialogPopup::ShowGroup(Group group) {
    // Remembered even when the group's object is missing, because the back key chooses its button
    // from this value. The function only turns a group on, so Reset must have hidden the others
    // before.
    _shownGroup = group;
    engine::Ref<engine::GameObject>* object = nullptr;
    switch (group) {
    case Group::Ok: object = &_okButtonObject; break;
    case Group::Back: object = &_backButtonObject; break;
    case Group::YesNo: object = &_yesNoButtonsObject; break;
    case Group::ForceUpdate: object = &_forceUpdateButtonObject; break;
    case Group::RecommendedUpdate: object = &_recommendedUpdateButtonsObject; break;
    case Group::None: break;
    }
    if (object && *object) {
        (*object)->SetActive(true);
    }
}

void DialogPopup::Open() {
    if (_popup) {
        _popup->EnablePopup();
    }
    StartCoroutine(FixLayoutAtEndOfFrame());
}

engine::Routine DialogPopup::FixLayoutAtEndOfFrame() {
    // By the end of the frame the texts and the button group of this show are set, so the rebuild
    // measures the new content rather than that of the previous dialog.
    co_await engine::WaitForEndOfFrame{};
    if (_layoutGroup) {
        _layoutGroup->spacing += 0.01f;
        _layoutGroup->Rebuild();
    }
}

// The common start of every show. It has to come before the new actions are stored, since Reset
// empties all the slots.
void DialogPopup::Prepare(DialogPopupIcon icon, const std::string& titleKey) {
    Reset();
    SetIcon(icon);
    if (_titleTextLocalize) {
        _titleTextLocalize->SetKey(titleKey, {});
    }
}

void DialogPopup::ShowMessageWithOKButton(DialogPopupIcon icon, Action okButtonAction, const std::string& titleKey,
                                          const std::string& messageKey,
                                          const std::vector<std::string>& messageReplaceStrings) {
    Prepare(icon, titleKey);
    if (_messageTextLocalize) {
        _messageTextLocalize->SetKey(messageKey, messageReplaceStrings);
    }
    ShowGroup(Group::Ok);
    _okButtonAction = std::move(okButtonAction);
    Open();
}

void DialogPopup::ShowMessageWithBackButton(DialogPopupIcon icon, Action backButtonAction, const std::string& titleKey,
                                            const std::string& messageKey,
                                            const std::vector<std::string>& messageReplaceStrings) {
    Prepare(icon, titleKey);
    if (_messageTextLocalize) {
        _messageTextLocalize->SetKey(messageKey, messageReplaceStrings);
    }
    ShowGroup(Group::Back);
    _backButtonAction = std::move(backButtonAction);
    Open();
}

void DialogPopup::ShowMessageWithYesNoButtons(DialogPopupIcon icon, Action yesButtonAction, Action noButtonAction,
                                              const std::string& titleKey, const std::string& messageKey,
                                              const std::vector<std::string>& messageReplaceStrings) {
    // The missing action is logged but the dialog still opens; Yes then closes it and does nothing
    // more.
    if (!yesButtonAction) {
        engine::Log::Error(std::string(MissingYesActionError) + messageKey);
    }
    Prepare(icon, titleKey);
    if (_messageTextLocalize) {
        _messageTextLocalize->SetKey(messageKey, messageReplaceStrings);
    }
    ShowGroup(Group::YesNo);
    _yesButtonAction = std::move(yesButtonAction);
    _noButtonAction = std::move(noButtonAction);
    Open();
}

void DialogPopup::ShowForceUpdateMessage(DialogPopupIcon icon, const std::string& titleKey, const std::string& message) {
    Prepare(icon, titleKey);
    if (_messageTextLocalize) {
        // The message arrives as finished text, not as a key, so it is set directly, while the
        // title is still looked up by its key.
        _messageTextLocalize->SetText(message);
    }
    ShowGroup(Group::ForceUpdate);
    Open();
}

void DialogPopup::ShowRecommendedUpdateMessage(DialogPopupIcon icon, Action laterButtonAction,
                                               const std::string& titleKey, const std::string& message) {
    Prepare(icon, titleKey);
    if (_messageTextLocalize) {
        _messageTextLocalize->SetText(message);
    }
    ShowGroup(Group::RecommendedUpdate);
    _laterButtonAction = std::move(laterButtonAction);
    Open();
}

// The first answer of a show gets true and later ones get false until Reset. The pause ends here,
// before the action runs, so an action that asks a new question can hold a pause of its own.
bool DialogPopup::TakeAnswer() {
    if (_answered) {
        return false;
    }
    _answered = true;
    ReleasePause();
    return true;
}

namespace {
// Runs a stored action once: the action may show the dialog again, which stores new ones.
void RunTaken(DialogPopup::Action& slot) {
    DialogPopup::Action action = std::move(slot);
    // Emptied before the call, not after: if the action shows a new dialog, that dialog may store
    // its action in this same slot, and clearing it afterwards would lose it. A moved-from
    // std::function is also not certain to be empty.
    slot = nullptr;
    if (action) {
        action();
    }
}
} // namespace

void DialogPopup::CloseAndRun(Action& action) {
    if (!TakeAnswer()) {
        return;
    }
    // Closing comes before the action, so a dialog shown by the action opens after this close and
    // is not shut by it.
    if (_popup) {
        _popup->DisablePopup();
    }
    RunTaken(action);
}

void DialogPopup::OnOKButtonClick() { CloseAndRun(_okButtonAction); }

void DialogPopup::OnYesButtonClick() { CloseAndRun(_yesButtonAction); }

void DialogPopup::OnNoButtonClick() { CloseAndRun(_noButtonAction); }

void DialogPopup::OnBackButtonClick() { CloseAndRun(_backButtonAction); }

void DialogPopup::OnLaterButtonClick() {
    if (!TakeAnswer()) {
        return;
    }
    // Here the action runs while the dialog is still open, the reverse of CloseAndRun.
    RunTaken(_laterButtonAction);
    // An action that showed another dialog keeps that one open.
    if (_answered && _popup) {
        _popup->DisablePopup();
    }
}

void DialogPopup::OnUpdateButtonClick() {
    // The answer is not taken here, so the dialog stays open behind the opened page and the button
    // can be pressed again. A rejected address is logged and nothing opens.
    if (!IsOpenableUpdateAddress(AuthenticationManager::UpdateButtonURL)) {
        engine::Log::Error(std::string(RejectedUpdateAddressError) + AuthenticationManager::UpdateButtonURL);
        return;
    }
    engine::Application::OpenURL(AuthenticationManager::UpdateButtonURL);
}

void DialogPopup::OnSupportButtonClick() {
    // The support popup opens without answering this dialog, which keeps its actions and any
    // pause.
    if (auto* support = SupportPopup::Instance.get()) {
        support->EnablePopup();
    }
}

void DialogPopup::OnBackKey() {
    // Goes through the button handlers, so a key press and a tap share the same single answer: a
    // press after a tap on Yes does not run the No action.
    switch (_shownGroup) {
    case Group::Ok: OnOKButtonClick(); break;
    case Group::Back: OnBackButtonClick(); break;
    case Group::YesNo: OnNoButtonClick(); break;
    case Group::RecommendedUpdate: OnLaterButtonClick(); break;
    case Group::ForceUpdate:
    case Group::None: break;
    }
}

bool DialogPopup::IsOpenableUpdateAddress(const std::string& url) {
    size_t colon = url.find(':');
    // Rejects an address with no colon, with nothing before it or with nothing after it: in
    // "market:" the colon is at 6 and the size is 7, so it fails.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size()) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) {
        return false;
    }
    // Checks and lowers the scheme in one pass, on the copy, so "HTTPS" matches the list below
    // while the address itself keeps its case.
    for (char& c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return false;
        }
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // No spaces or control characters anywhere in the address.
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; })) {
        return false;
    }
    static const char* allowed[] = {"https", "http", "bazaar", "market", "myket"};
    // The web schemes also need "://" after the name: "https:page" fails because ":pa" follows the
    // scheme. For the store schemes, as in "market:x", something after the colon is enough.
    return std::any_of(std::begin(allowed), std::end(allowed), [&](const char* s) { return scheme == s; }) &&
           ((scheme != "https" && scheme != "http") || url.compare(colon, 3, "://") == 0);
}

namespace {
// A fresh process's statics, for engine::Runtime::ResetAll.
const engine::StaticReset resetStatics{[] {
    DialogPopup::Instance.reset();
    saveFailureTold = false;
}};
} // namespace
