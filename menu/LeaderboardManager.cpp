#include "menu/LeaderboardManager.h"

#include <algorithm>
#include <cctype>

#include "Models/GetLeaderboardsRequest.h"
#include "Models/GetLeaderboardsResponse.h"
#include "Networking/AuthenticationManager.h"
#include "Networking/ServerConnection.h"
#include "Networking/ServerManager.h"
#include "menu/ProfileStaticData.h"
#include "shell/PrefabFactory.h"
#include "state/PlayerPrefsManager.h"

using namespace engine;
namespace M = Pelmora::Models;

// Empty until login data has arrived, and also when the login carries no SplitGroup, so callers
// must test the result.
std::optional<M::LeaderboardConfig> LeaderboardManager::LeaderboardConfig() {
    const auto& login = AuthenticationManager::ReceivedPlayerData;
    if (login && login->SplitGroup) {
        return login->SplitGroup->LeaderboardConfig;
    }
    return std::nullopt;
}

std::optional<M::GeneralResources> LeaderboardManager::RewardOfRank(int32_t rank) {
    const auto config = LeaderboardConfig();
    // Ranks count from 1 and the list from 0: with three rewards, rank 3 reads index 2, while
    // ranks 0 and 4 give none. The lower bound must be tested before the cast to size_t, which
    // would turn a negative index into a huge one.
    if (!config || !config->DailyLeaderboardTopRanksRewards || rank < 1 ||
        rank > static_cast<int32_t>(config->DailyLeaderboardTopRanksRewards->size())) {
        return std::nullopt;
    }
    return (*config->DailyLeaderboardTopRanksRewards)[static_cast<size_t>(rank - 1)];
}

void LeaderboardManager::Start() { StartCoroutine(ButtonsRoutine()); }

void LeaderboardManager::ShowButtons(bool active) {
    if (_leaderboardButton) {
        _leaderboardButton->SetActive(active);
    }
    if (_profileButton) {
        _profileButton->SetActive(active);
    }
}

Routine LeaderboardManager::ButtonsRoutine() {
    const auto config = LeaderboardConfig();
    // Login data that is already present decides at once. Otherwise the flag stored by an earlier
    // run does, and a flag that was never stored counts as on.
    ShowButtons(config ? config->IsActive : PlayerPrefsManager::GetString(IsLeaderboardActiveKey, "true") == "true");
    co_await WaitUntil{[] { return AuthenticationManager::IsAuthenticated(); }};
    const auto current = LeaderboardConfig();
    const bool active = current && current->IsActive;
    // Stored as the first guess of a later start. Here a missing configuration counts as off.
    PlayerPrefsManager::SetString(IsLeaderboardActiveKey, active ? "true" : "false");
    ShowButtons(active);
}

void LeaderboardManager::OnLeaderboardButtonClick() {
    // A kept ranking needs no connection, so this comes before the connection test.
    if (_dailyLeaderboard) {
        Initialize();
        return;
    }
    if (!ServerManager::IsConnectedToServer() || !AuthenticationManager::IsAuthenticated() || !ServerManager::Connection) {
        if (_leaderboardNoInternetPopup) {
            _leaderboardNoInternetPopup->EnablePopup();
        }
        return;
    }
    // Further clicks while an answer is awaited are dropped, which keeps a single request in
    // flight.
    if (_request.IsOutstanding()) {
        return;
    }
    const uint64_t ticket = _request.Begin();
    // The answer can come after this component is gone, so the callback tests self before it
    // touches _request. An answer whose ticket Finish does not accept is ignored.
    Ref<LeaderboardManager> self(this);
    ServerManager::Connection->Send<M::GetLeaderboardsRequest, M::GetLeaderboardsResponse>(
        M::GetLeaderboardsRequest{}, [self, ticket](const M::GetLeaderboardsResponse& response) {
            if (!self || !self->_request.Finish(ticket)) {
                return;
            }
            self->OnLeaderboard(response.DailyLeaderboard.value_or(M::PlayersLeaderboard{}));
        });
}

// Keeps the ranking before Initialize, which returns at once without one. The name is lower-cased
// so that "Guest12" matches too, and the stored key limits the profile popup to one opening.
void LeaderboardManager::OnLeaderboard(const M::PlayersLeaderboard& leaderboard) {
    _dailyLeaderboard = leaderboard;
    Initialize();
    std::string name = ProfileStaticData::Username();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("guest") != std::string::npos &&
        !PlayerPrefsManager::HasKey(IsProfileShownOnLeaderboardOpenKey) && _profileManager) {
        _profileManager->OpenProfilePopup();
        PlayerPrefsManager::SetInt(IsProfileShownOnLeaderboardOpenKey, 1);
    }
}

void LeaderboardManager::Initialize() {
    if (!_dailyLeaderboard) {
        return;
    }
    const auto& board = *_dailyLeaderboard;
    if (_currentPlayerLeaderboardItemCopy) {
        _currentPlayerLeaderboardItemCopy->Initialize(board.YourRank.value_or(""), board.YourScore.value_or(""));
    }
    const std::vector<M::LeaderboardPlayer> players = board.Players.value_or(std::vector<M::LeaderboardPlayer>{});
    for (auto& item : _leaderboardItems) {
        if (item) item->Hide();
    }
    while (_leaderboardItems.size() < players.size() && _itemTemplate) {
        PlayerLeaderboardItem* item = _itemTemplate(_itemsParent.get());
        if (!item) {
            break;
        }
        _leaderboardItems.emplace_back(item);
    }
    // Room below the last row for the sticky own row, unless the own row is listed.
    int bottomPadding = _itemsLayout ? PrefabFactory::PaddingOnBottom(*_itemsLayout, _itemHeight)
                                     : static_cast<int>(_itemHeight);
    if (_scrollViewCurrentItemController) {
        _scrollViewCurrentItemController->SetCurrentItem(nullptr);
    }
    const int32_t ownID = PlayerPrefsManager::GetInt(ProfileStaticData::PlayerIDKey, 0);
    for (size_t i = 0; i < players.size() && i < _leaderboardItems.size(); ++i) {
        auto& item = _leaderboardItems[i];
        if (!item) {
            continue;
        }
        item->Initialize(players[i], RewardOfRank(players[i].Rank));
        if (players[i].PlayerID == ownID) {
            if (_scrollViewCurrentItemController) {
                _scrollViewCurrentItemController->SetCurrentItem(item->gameObject().GetComponent<RectTransform>());
            }
            bottomPadding = 0;
        }
    }
    if (_itemsLayout) {
        _itemsLayout->padding.bottom = bottomPadding;
        // The content grows with the rows so that the list scrolls over all of them.
        if (auto* content = _itemsLayout->gameObject().GetComponent<RectTransform>()) {
            const float rows = static_cast<float>(std::min(players.size(), _leaderboardItems.size()));
            float height = static_cast<float>(_itemsLayout->padding.top + bottomPadding) +
                           rows * (_itemHeight + _itemsLayout->spacing);
            if (_leaderboardScrollRect) {
                if (auto* view = _leaderboardScrollRect->gameObject().GetComponent<RectTransform>()) {
                    height = std::max(height, view->sizeDelta.y);
                }
            }
            content->sizeDelta.y = height;
        }
    }
    if (_leaderboardPopup) {
        _leaderboardPopup->EnablePopup();
    }
    StartCoroutine(ScrollToTopRoutine());
}

Routine LeaderboardManager::ScrollToTopRoutine() {
    co_await WaitForSeconds{ScrollToTopDelaySeconds};
    // The list goes to its top before the controller runs, because the controller compares the own
    // row's screen position with the view's.
    if (_leaderboardScrollRect) {
        _leaderboardScrollRect->SetNormalizedPosition({1, 1});
    }
    if (_scrollViewCurrentItemController) {
        _scrollViewCurrentItemController->Initialize();
    }
}
