#pragma once
#include <optional>
#include <string>

#include "Models/GeneralResources.h"
#include "Models/LeaderboardPlayer.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Text.h"

// One row of the daily leaderboard: rank, avatar, name, score and the rank's reward. The
// player's own row is green and shows the local name and avatar.
class PlayerLeaderboardItem : public engine::Component {
public:
    static constexpr engine::Color CurrentPlayerItemBGColor{0.19f, 0.73f, 0.20f, 1};
    static constexpr engine::Color OtherPlayersItemBGColor{0.97f, 0.69f, 0.24f, 1};
    // Server texts (ranks, scores) are shown cut to this many characters.
    static constexpr size_t MaxNumberTextLength = 12;

    void Initialize(const Pelmora::Models::LeaderboardPlayer& player,
                    const std::optional<Pelmora::Models::GeneralResources>& rewards);
    // The player's own sticky row: the own name and avatar with the server's rank and score texts.
    void Initialize(const std::string& rankText, const std::string& scoreText);
    void Hide();

    // Set by the scene builder.
    engine::Ref<engine::Image> _backgroundImage;
    engine::Ref<engine::Text> _rankText;
    engine::Ref<engine::Image> _profileImage;
    engine::Ref<engine::Text> _usernameText;
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<engine::GameObject> _coinRewardObject;
    engine::Ref<engine::GameObject> _gemRewardObject;
    engine::Ref<engine::Text> _coinRewardAmountText;
    engine::Ref<engine::Text> _gemRewardAmountText;
};
