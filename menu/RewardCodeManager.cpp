/*
 * Checks a typed reward code, sends it to the server and shows the answer as a reward popup or a
 * dialog. A tap passes the checks in order: the form of the code, the connection and login, then
 * whether an earlier request is still open. The ticket from Begin travels with the request and
 * goes to Finish with the answer, and an answer that Finish refuses is dropped. The field is
 * cleared after a reward, so a refused code stays there to be corrected.
 */
#include "menu/RewardCodeManager.h"

#include "Models/GetRewardCodeRewardRequest.h"
#include "Models/GetRewardCodeRewardResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerManager.h"
#include "engine/Log.h"
#include "menu/UsernameRules.h"
#include "shell/DialogPopup.h"
#include "shell/RewardPopup.h"
#include "state/GeneralResourcesManager.h"

namespace M = Pelmora::Models;
using engine::Ref;

namespace {
// The number picks both text keys: "3" gives dialog_popup_reward_code_3_title and
// dialog_popup_reward_code_3_description. A new number needs both texts.
void ShowDialog(DialogPopupIcon icon, const std::string& number) {
    if (DialogPopup::Instance) {
        DialogPopup::Instance->ShowMessageWithBackButton(icon, nullptr, "dialog_popup_reward_code_" + number + "_title",
                                                         "dialog_popup_reward_code_" + number + "_description", {});
    }
}
} // namespace

void RewardCodeManager::OnSubmitButtonClick() {
    if (!_rewardCodeInputField) {
        return;
    }
    const std::string& typed = _rewardCodeInputField->text();
    const std::optional<std::string> code = usernamerules::PlainCode(typed, MaxCodeLength);
    // An empty code, or one no code can be, is answered as a code that does not exist.
    if (!code || code->empty()) {
        ShowDialog(DialogPopupIcon::GiftBox, "3");
        return;
    }
    // The reward belongs to an account: the code waits for the login.
    if (!ServerManager::IsConnectedToServer() || !AuthenticationManager::IsAuthenticated() || !ServerManager::Connection) {
        ShowDialog(DialogPopupIcon::Internet, "1");
        return;
    }
    if (_request.IsOutstanding()) {
        return;
    }
    // Begin comes before Send, so that a second tap during the wait finds the request outstanding
    // and stops above.
    const uint64_t ticket = _request.Begin();
    M::GetRewardCodeRewardRequest request;
    request.RewardCode = *code;
    Ref<RewardCodeManager> self(this);
    ServerManager::Connection->Send<M::GetRewardCodeRewardRequest, M::GetRewardCodeRewardResponse>(
        request, [self, ticket](const M::GetRewardCodeRewardResponse& response) {
            // With the component gone there is no ticket to check, and the answer is still
            // handled, so a granted reward is not lost with the menu.
            if (self && !self->_request.Finish(ticket)) {
                return;
            }
            switch (response.Result) {
            case M::GetRewardCodeRewardResponseResult::OK:
                if (RewardPopup::Instance) {
                    RewardPopup::Instance->Initialize(RewardPopupIcon::GiftBox, response.RewardCoin, response.RewardGem,
                                                      "reward_popup_reward_code_title",
                                                      "reward_popup_reward_code_description",
                                                      [self] { if (self) self->AfterGetReward(); }, true);
                } else {
                    // No popup to show it in: the server's grant is credited all the same.
                    GeneralResourcesManager::GiveRewardToPlayer(response.RewardCoin, response.RewardGem);
                }
                break;
            case M::GetRewardCodeRewardResponseResult::IsUsedBefore: ShowDialog(DialogPopupIcon::GiftBox, "2"); break;
            case M::GetRewardCodeRewardResponseResult::IsExpired: ShowDialog(DialogPopupIcon::GiftBox, "4"); break;
            case M::GetRewardCodeRewardResponseResult::NotExists: ShowDialog(DialogPopupIcon::GiftBox, "3"); break;
            // A result this code does not know is only logged: no dialog opens and the field keeps
            // its text.
            default:
                engine::Log::Info("RewardCodeManager: unknown reward code result " +
                                  std::to_string(static_cast<int32_t>(response.Result)));
                break;
            }
        });
}

// An emptied field keeps the next tap from sending the used code again.
void RewardCodeManager::AfterGetReward() {
    if (_rewardCodeInputField) {
        _rewardCodeInputField->SetText("");
    }
}
