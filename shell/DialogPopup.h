#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/HorizontalOrVerticalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Signal.h"
#include "Networking/ILoginPrompts.h"
#include "shell/DialogPopupIcon.h"
#include "shell/LocalizeRtlText.h"
#include "shell/Popup.h"

// The one modal message box of the game: an icon, a localized title and message, and one
// group of buttons. It lives from the start-up scene on, across every scene change.
// As it wakes it asks the floors below for their dialogs: it becomes the login's prompts and
// shows the rejected-batch message and, once per process, the message that the game cannot
// save (after the dialog open at that moment, if any, has closed).
class DialogPopup : public engine::Component, private ILoginPrompts {
public:
    using Action = std::function<void()>;

    // Raised as a dialog is being prepared for a show, before its groups are hidden. Order 0:
    // the shop takes its loading sign away.
    static engine::Signal<>& Preparing();

    static inline engine::Ref<DialogPopup> Instance;

    void ShowMessageWithOKButton(DialogPopupIcon icon, Action okButtonAction, const std::string& titleKey,
                                 const std::string& messageKey, const std::vector<std::string>& messageReplaceStrings);
    void ShowMessageWithBackButton(DialogPopupIcon icon, Action backButtonAction, const std::string& titleKey,
                                   const std::string& messageKey, const std::vector<std::string>& messageReplaceStrings);
    void ShowMessageWithYesNoButtons(DialogPopupIcon icon, Action yesButtonAction, Action noButtonAction,
                                     const std::string& titleKey, const std::string& messageKey,
                                     const std::vector<std::string>& messageReplaceStrings);
    void ShowForceUpdateMessage(DialogPopupIcon icon, const std::string& titleKey, const std::string& message);
    void ShowRecommendedUpdateMessage(DialogPopupIcon icon, Action laterButtonAction, const std::string& titleKey,
                                      const std::string& message);

    bool IsActive() const { return _popup && _popup->IsActive(); }
    // The dialog just shown is a question the player must answer before playing on: it
    // holds a pause (engine::Time) until it is answered, replaced by another dialog or
    // destroyed.
    void HoldPauseUntilAnswered();
    bool IsHoldingPause() const { return _holdsPause; }

    // Button handlers wired in the scene.
    void OnOKButtonClick();
    void OnYesButtonClick();
    void OnNoButtonClick();
    void OnBackButtonClick();
    void OnUpdateButtonClick();
    void OnLaterButtonClick();
    void OnSupportButtonClick();
    // The back key: the dismiss button of the group shown (OK, Back, No or Later); the
    // forced-update dialog offers none, so the key does nothing there.
    void OnBackKey();

    // True when `url` is an absolute address the game hands to the system: scheme https,
    // http, bazaar, market or myket, and something after it.
    static bool IsOpenableUpdateAddress(const std::string& url);
    // `text` (a path, a system's message) held left-to-right, so that a Persian message
    // around it does not reorder its parts.
    static std::string LeftToRight(const std::string& text);

    static constexpr const char* MissingYesActionError = "A Yes/No dialog was shown without a Yes action: ";
    static constexpr const char* SaveFailedTitleKey = "dialog_popup_save_failed_title";
    static constexpr const char* SaveFailedMessageKey = "dialog_popup_save_failed_message";
    static constexpr const char* RejectedUpdateAddressError = "The update address is not one the game opens: ";

    // Set by the scene builder.
    engine::Ref<Popup> _popup;
    engine::Ref<engine::VerticalLayoutGroup> _layoutGroup;
    engine::Ref<engine::GameObject> _okButtonObject;
    engine::Ref<engine::GameObject> _backButtonObject;
    engine::Ref<engine::GameObject> _yesNoButtonsObject;
    engine::Ref<engine::GameObject> _forceUpdateButtonObject;
    engine::Ref<engine::GameObject> _recommendedUpdateButtonsObject;
    engine::Ref<LocalizeRtlText> _titleTextLocalize;
    engine::Ref<LocalizeRtlText> _messageTextLocalize;
    engine::Ref<engine::GameObject> _iconObject;
    engine::Ref<engine::Image> _iconImage;
    std::string _zividuVidodIconSprite = "ZividuVidod";
    std::string _updateIconSprite = "UpdateIcon";
    std::string _quitIconSprite = "QuitIcon";
    std::string _giftBoxIconSprite = "GiftBoxIcon";
    std::string _internetIconSprite = "InternetIcon";
    std::string _gemIconSprite = "GemIcon";
    std::string _coinIconSprite = "CoinIcon";

private:
    enum class Group { None, Ok, Back, YesNo, ForceUpdate, RecommendedUpdate };

    void Awake() override;
    void OnDestroy() override;
    void Reset();
    // ILoginPrompts
    void ShowRecommendedUpdate(const std::string& titleKey, const std::string& message) override;
    void ShowForceUpdate(const std::string& titleKey, const std::string& message) override;
    void Ask(Question question, Action yes, Action no, const std::string& titleKey, const std::string& messageKey,
             const std::vector<std::string>& replace) override;
    void ShowActionsRejected();
    engine::Signal<>::Connection _actionsRejected;
    void OnSaveFailed(const std::string& reason);
    engine::Routine ShowSaveFailedWhenClosed(std::string reason);
    engine::Signal<const std::string&>::Connection _saveFailed;
    void SetIcon(DialogPopupIcon icon);
    // Clears the last show and sets the icon and the title.
    void Prepare(DialogPopupIcon icon, const std::string& titleKey);
    void ShowGroup(Group group);
    void Open();
    engine::Routine FixLayoutAtEndOfFrame();
    // Closes once per show: a second tap (or key press) during the closing does nothing.
    bool TakeAnswer();
    // Closes the dialog once per show and runs the answer's action.
    void CloseAndRun(Action& action);

    Action _okButtonAction;
    Action _yesButtonAction;
    Action _noButtonAction;
    Action _backButtonAction;
    Action _laterButtonAction;
    Group _shownGroup = Group::None;
    bool _answered = false;
    bool _holdsPause = false;
    void ReleasePause();
};
