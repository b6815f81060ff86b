/*
 * Shows the money a customer left and runs the stored claim callback when it is tapped. Initialize
 * sets the piles and the callback before it activates the object, and a click hides the object
 * again.
 */
#include "gameplay/customers/CustomerMoney.h"

#include "engine/Tweens.h"
#include "shell/SoundManager.h"

void CustomerMoney::OnEnable() {
    // Comes before the punch, whose strength is computed from the current localScale.
    engine::Tweens::Kill(transform(), true);
    engine::Tweens::PunchScale(transform(), transform().localScale * PunchShare, PunchSeconds, 3, 1.0f);
}

void CustomerMoney::Initialize(bool enableExtraMoney, bool hasTip, std::function<void()> onClaim) {
    if (_extraMoney) {
        _extraMoney->SetActive(enableExtraMoney);
    }
    if (_tip) {
        _tip->SetActive(hasTip);
    }
    _onClaim = std::move(onClaim);
    gameObject().SetActive(true);
}

void CustomerMoney::OnPointerClick(engine::PointerEventData&) { OnMoneyClick(); }

void CustomerMoney::OnMoneyClick() {
    if (auto* sound = SoundManager::Instance.get()) {
        sound->PlaySound(_pickMoneySound, PickMoneyVolume);
    }
    // Taken before the call: the claim may hand the spot its next customer.
    auto onClaim = std::move(_onClaim);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly; a
    // second click then claims nothing.
    _onClaim = nullptr;
    if (onClaim) {
        onClaim();
    }
    gameObject().SetActive(false);
}
