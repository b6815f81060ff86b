/*
 * Draws a progress row in one of three states: in progress with a bar, reached with a claim
 * button, or claimed with neither.
 */
#include "menu/ProgressRow.h"

void ProgressRow::ShowProgress(int32_t progress, int32_t required, bool claimed, int32_t rewardXP,
                               const Pelmora::Models::GeneralResources& rewards) {
    const bool reached = progress >= required;
    // A claimed row keeps the claimable background even if its progress is below the requirement.
    if (_itemBGImage) _itemBGImage->sprite = !reached && !claimed ? _notReachedSprite : _canBeClaimedSprite;
    if (_claimedUI) _claimedUI->SetActive(claimed);
    if (_notClaimedUI) _notClaimedUI->SetActive(!claimed);
    if (_xpReward) _xpReward->SetActive(rewardXP > 0);
    if (_coinReward) _coinReward->SetActive(rewards.Coin > 0);
    if (_gemReward) _gemReward->SetActive(rewards.Gem > 0);
    if (_xpRewardText) _xpRewardText->text = std::to_string(rewardXP);
    if (_coinRewardText) _coinRewardText->text = std::to_string(rewards.Coin);
    if (_gemRewardText) _gemRewardText->text = std::to_string(rewards.Gem);
    if (_claimButton) _claimButton->SetActive(reached && !claimed);
    const bool showBar = !reached && !claimed;
    if (_progressBar) _progressBar->SetActive(showBar);
    if (showBar && _progressBarFillImage) {
        // Progress 3 of 12 fills 0.25 of the bar. The check on required prevents a division by
        // zero.
        _progressBarFillImage->SetFillAmount(
            required > 0 ? static_cast<float>(progress) / static_cast<float>(required) : 1.0f);
    }
    if (_progressAmountText) _progressAmountText->text = std::to_string(progress) + "/" + std::to_string(required);
}
