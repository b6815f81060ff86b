/*
 * Moves ready fries from fryers to free plates through a waiting list, oldest first. Both a ready
 * batch and an emptied plate trigger Fill, which moves at most one portion per call; burnt fries
 * take their fryer off the list.
 */
#include "gameplay/stations/tarvashi/TarvashiFriesPlates.h"

#include <algorithm>

#include "gameplay/kitchen/StationPatterns.h"
#include "gameplay/stations/tarvashi/TarvashiDeepFryers.h"

namespace {
bool HoldsFries(const CookingAppliance* fryer) {
    // The index check matters because the same fryers also cook tarvash, which must not end up on
    // a fries plate.
    const Cookable* fries = fryer ? fryer->CurrentCookable() : nullptr;
    return fries && fryer->currentCookableIndex() == TarvashiDeepFryers::FriesCookable && fries->IsActive() &&
           !fries->isBurnt();
}
} // namespace

void TarvashiFriesPlates::OnFriesReady(CookingAppliance* deepFryer) {
    if (!deepFryer) {
        return;
    }
    // Fries put back on the fryer are ready again; they wait once.
    const bool waiting = std::any_of(_waitingDeepFryers.begin(), _waitingDeepFryers.end(),
                                     [deepFryer](const auto& fryer) { return fryer.get() == deepFryer; });
    if (!waiting) {
        _waitingDeepFryers.emplace_back(deepFryer);
    }
    Fill();
}

void TarvashiFriesPlates::OnFriesBurnt(CookingAppliance* deepFryer) { Forget(deepFryer); }

void TarvashiFriesPlates::OnFriesPlateEmpty() {
    if (!_waitingDeepFryers.empty()) {
        Fill();
    }
}

void TarvashiFriesPlates::Forget(CookingAppliance* deepFryer) {
    // Unset references are dropped along with the given fryer.
    _waitingDeepFryers.erase(std::remove_if(_waitingDeepFryers.begin(), _waitingDeepFryers.end(),
                                            [deepFryer](const auto& fryer) { return !fryer || fryer.get() == deepFryer; }),
                             _waitingDeepFryers.end());
}

void TarvashiFriesPlates::Fill() {
    // Fryers whose fries went elsewhere (thrown away) wait no longer: emptying one now
    // would throw away what it cooks next.
    _waitingDeepFryers.erase(std::remove_if(_waitingDeepFryers.begin(), _waitingDeepFryers.end(),
                                            [](const auto& fryer) { return !HoldsFries(fryer.get()); }),
                             _waitingDeepFryers.end());
    if (_waitingDeepFryers.empty()) {
        return;
    }
    // The plate is filled before the fryer is stopped, so with no free plate the fries stay on the
    // fryer and it keeps its turn.
    if (!StationPatterns::FillFreePlace(_fries)) {
        return;
    }
    // Not null, since the pruning above removed unset fryers. With two waiting and one plate free,
    // the first is emptied and the second waits for the next call.
    CookingAppliance* fryer = _waitingDeepFryers.front().get();
    _waitingDeepFryers.erase(_waitingDeepFryers.begin());
    fryer->Stop();
}
