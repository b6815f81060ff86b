#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Object.h"
#include "engine/ScrollRect.h"
#include "menu/Avatar.h"
#include "menu/OutstandingRequest.h"
#include "shell/Popup.h"

// The profile popup: the player types a new user name (sent when the edit ends, stored when
// the server accepts it) and picks another avatar from the set (sent on the tap, stored on
// the answer).
class ProfileManager : public engine::Component {
public:
    static constexpr const char* DialogTitleKey = "dialog_popup_ChangeUsername_title";
    static constexpr const char* ShortKey = "dialog_popup_ChangeUsername_short_description";
    static constexpr const char* NoLetterKey = "dialog_popup_ChangeUsername_noletter_description";
    static constexpr const char* LongKey = "dialog_popup_ChangeUsername_long_description";
    static constexpr const char* ForbiddenKey = "dialog_popup_ChangeUsername_forbidden_description";
    static constexpr const char* BadWordKey = "dialog_popup_ChangeUsername_badword_description";
    static constexpr const char* RepetitiveKey = "dialog_popup_ChangeUsername_repetitive_description";

    void OnProfileButtonClick();
    void OpenProfilePopup();
    void InitializeAvatars();
    void OnAvatarClick(int32_t id);
    void OnUsernameEditEnd();

    bool IsSendingAvatarChange() const { return _avatarChange.IsOutstanding(); }

    // Set by the scene builder.
    engine::Ref<Popup> _profilePopup;
    engine::Ref<Popup> _profileNoInternetPopup;
    engine::Ref<engine::InputField> _usernameInputField;
    std::vector<engine::Ref<Avatar>> _avatars;
    std::function<Avatar*(engine::GameObject* parent)> _avatarTemplate;
    engine::Ref<engine::GameObject> _avatarsParent;
    engine::Ref<engine::ScrollRect> _avatarsScrollRect;

private:
    void ShowUsernameDialog(const char* messageKey);

    OutstandingRequest _avatarChange;
    OutstandingRequest _usernameChange;
};
