/*
 * Fills one leaderboard row, either from a player record with optional rewards or from two
 * ready-made texts for the player's own row. The text variant goes through the record variant
 * first and then overwrites rank and score. Widgets that are not set are skipped.
 */
#include "menu/PlayerLeaderboardItem.h"

#include "menu/ProfileStaticData.h"
#include "menu/UsernameRules.h"
#include "state/PlayerPrefsManager.h"

namespace M = Pelmora::Models;

void PlayerLeaderboardItem::Initialize(const M::LeaderboardPlayer& player,
                                       const std::optional<M::GeneralResources>& rewards) {
    // The stored player id decides whose row this is; the own row takes name and avatar from the
    // local store, so the record's values for them are ignored.
    const bool own = player.PlayerID == PlayerPrefsManager::GetInt(ProfileStaticData::PlayerIDKey, 0);
    if (_backgroundImage) {
        _backgroundImage->color = own ? CurrentPlayerItemBGColor : OtherPlayersItemBGColor;
    }
    if (_profileImage) {
        _profileImage->sprite = ProfileStaticData::GetAvatarSpriteByID(own ? ProfileStaticData::AvatarID() : player.AvatarID);
    }
    if (_usernameText) {
        _usernameText->text = usernamerules::ForDisplay(own ? ProfileStaticData::Username() : player.Username.value_or(""));
    }
    if (_rankText) {
        _rankText->text = std::to_string(player.Rank);
    }
    if (_scoreText) {
        _scoreText->text = std::to_string(player.Score);
    }
    if (_coinRewardObject) {
        // Missing rewards and a zero amount both hide the object.
        _coinRewardObject->SetActive(rewards && rewards->Coin > 0);
    }
    if (_gemRewardObject) {
        _gemRewardObject->SetActive(rewards && rewards->Gem > 0);
    }
    if (rewards && _coinRewardAmountText) {
        _coinRewardAmountText->text = std::to_string(rewards->Coin);
    }
    if (rewards && _gemRewardAmountText) {
        _gemRewardAmountText->text = std::to_string(rewards->Gem);
    }
    gameObject().SetActive(true);
}

void PlayerLeaderboardItem::Initialize(const std::string& rankText, const std::string& scoreText) {
    M::LeaderboardPlayer own;
    own.PlayerID = PlayerPrefsManager::GetInt(ProfileStaticData::PlayerIDKey, 0);
    // Passing the stored id makes the row count as the own one, and the empty rewards hide both
    // reward objects. It must run before the texts below, since it writes the record's numeric
    // rank and score.
    Initialize(own, std::nullopt);
    if (_rankText) {
        _rankText->text = usernamerules::ForDisplay(rankText, MaxNumberTextLength);
    }
    if (_scoreText) {
        _scoreText->text = usernamerules::ForDisplay(scoreText, MaxNumberTextLength);
    }
}

void PlayerLeaderboardItem::Hide() { gameObject().SetActive(false); }
