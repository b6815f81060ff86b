/*
 * Runs the profile popup and sends avatar and user name changes to the server. Each kind of change
 * has its own OutstandingRequest, so a waiting avatar change does not block a rename. A new value
 * reaches ProfileStaticData only from the answer's callback, which may run after this object has
 * gone; that is why the callbacks hold a Ref and test it before touching any member.
 */
#include "menu/ProfileManager.h"

#include "Models/ChangeAvatarRequest.h"
#include "Models/ChangeAvatarResponse.h"
#include "Models/ChangeUsernameRequest.h"
#include "Models/ChangeUsernameResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerManager.h"
#include "engine/Log.h"
#include "menu/ProfileStaticData.h"
#include "menu/UsernameRules.h"
#include "shell/DialogPopup.h"

namespace M = Pelmora::Models;
using engine::Ref;

void ProfileManager::OnProfileButtonClick() {
    if (ServerManager::IsConnectedToServer() && AuthenticationManager::IsAuthenticated()) {
        OpenProfilePopup();
    } else if (_profileNoInternetPopup) {
        _profileNoInternetPopup->EnablePopup();
    }
}

void ProfileManager::OpenProfilePopup() {
    if (_usernameInputField) {
        // The field starts from the stored name at each opening, which discards text left over
        // from a rejected or unfinished edit.
        _usernameInputField->SetTextWithoutNotify(ProfileStaticData::Username());
    }
    InitializeAvatars();
    if (_profilePopup) {
        _profilePopup->EnablePopup();
    }
    if (_avatarsScrollRect) {
        _avatarsScrollRect->SetNormalizedPosition({0, 0});
    }
}

void ProfileManager::InitializeAvatars() {
    const auto& avatars = ProfileStaticData::Avatars();
    // Cells are kept between calls and only the shortfall is created: with 5 avatars and 3 cells,
    // two are added. A template that returns null ends the loop, which could otherwise never
    // finish.
    while (_avatars.size() < avatars.size() && _avatarTemplate) {
        Avatar* cell = _avatarTemplate(_avatarsParent.get());
        if (!cell) {
            break;
        }
        _avatars.emplace_back(cell);
    }
    Ref<ProfileManager> self(this);
    for (size_t i = 0; i < _avatars.size(); ++i) {
        if (!_avatars[i]) {
            continue;
        }
        if (i < avatars.size()) {
            _avatars[i]->Initialize(avatars[i], [self](int32_t id) {
                if (self) self->OnAvatarClick(id);
            });
        } else {
            // Cells beyond the avatar set stay in the list but are hidden.
            _avatars[i]->gameObject().SetActive(false);
        }
    }
}

void ProfileManager::OnAvatarClick(int32_t id) {
    // A tap during a waiting change is dropped, not queued. After the timeout a new tap may send
    // again: if ticket 1 goes unanswered and ticket 2 is sent, a late answer to 1 fails Finish and
    // changes nothing.
    if (_avatarChange.IsOutstanding() || !ServerManager::Connection) {
        return;
    }
    const uint64_t ticket = _avatarChange.Begin();
    M::ChangeAvatarRequest request;
    request.AvatarID = id;
    Ref<ProfileManager> self(this);
    ServerManager::Connection->Send<M::ChangeAvatarRequest, M::ChangeAvatarResponse>(
        request, [self, ticket, id](const M::ChangeAvatarResponse&) {
            // The server took the change: it is kept even when the menu has gone meanwhile.
            if (self && !self->_avatarChange.Finish(ticket)) {
                return;
            }
            // The id captured at the tap is stored, as the answer's content is not read.
            ProfileStaticData::SetAvatarID(id);
            if (self) {
                self->InitializeAvatars();
            }
        });
}

void ProfileManager::ShowUsernameDialog(const char* messageKey) {
    if (DialogPopup::Instance) {
        DialogPopup::Instance->ShowMessageWithBackButton(DialogPopupIcon::ZividuVidod, nullptr, DialogTitleKey,
                                                         messageKey, {});
    }
}

void ProfileManager::OnUsernameEditEnd() {
    if (!_usernameInputField) {
        return;
    }
    const usernamerules::Checked checked = usernamerules::Check(_usernameInputField->text());
    // An unchanged name ends quietly, before the length and letter verdicts can raise a dialog. A
    // forbidden name is exempt from this shortcut, so its dialog appears even when it equals the
    // stored name.
    if (checked.verdict != usernamerules::Verdict::Forbidden && checked.name == ProfileStaticData::Username()) {
        return;
    }
    // Each rejection returns here, so only a name with verdict Ok can reach the server.
    switch (checked.verdict) {
    case usernamerules::Verdict::TooShort: ShowUsernameDialog(ShortKey); return;
    case usernamerules::Verdict::NoLetters: ShowUsernameDialog(NoLetterKey); return;
    case usernamerules::Verdict::TooLong: ShowUsernameDialog(LongKey); return;
    case usernamerules::Verdict::Forbidden: ShowUsernameDialog(ForbiddenKey); return;
    case usernamerules::Verdict::Ok: break;
    }
    if (_usernameChange.IsOutstanding() || !ServerManager::Connection) {
        return;
    }
    const uint64_t ticket = _usernameChange.Begin();
    M::ChangeUsernameRequest request;
    request.NewUsername = checked.name;
    Ref<ProfileManager> self(this);
    // The callback captures this copy because the locals are gone by the time the answer arrives.
    const std::string newUsername = checked.name;
    ServerManager::Connection->Send<M::ChangeUsernameRequest, M::ChangeUsernameResponse>(
        request, [self, ticket, newUsername](const M::ChangeUsernameResponse& response) {
            if (self && !self->_usernameChange.Finish(ticket)) {
                return;
            }
            if (!self) {
                // The menu has gone: an accepted name is kept all the same.
                if (response.Result == M::ChangeUsernameResult::OK) {
                    ProfileStaticData::SetUsername(newUsername);
                }
                return;
            }
            switch (response.Result) {
            case M::ChangeUsernameResult::OK:
                ProfileStaticData::SetUsername(newUsername);
                if (self->_usernameInputField) {
                    // The field gets the name that was sent, which is the checked form and may
                    // differ from what was typed.
                    self->_usernameInputField->SetTextWithoutNotify(newUsername);
                }
                break;
            // The refusals leave the stored name and the typed text as they are, so the player can
            // edit and try again.
            case M::ChangeUsernameResult::HasBadWord: self->ShowUsernameDialog(BadWordKey); break;
            case M::ChangeUsernameResult::IsRepetitive: self->ShowUsernameDialog(RepetitiveKey); break;
            default:
                // An unlisted result is only logged; nothing is stored and no dialog opens.
                engine::Log::Info("ProfileManager: unknown rename result " +
                                  std::to_string(static_cast<int32_t>(response.Result)));
                break;
            }
        });
}
