#pragma once
#include <utility>

#include "engine/PlayerPrefs.h"

// A menu step whose store writes must agree (a stage unlock, an upgrade, a claim: the
// progress, the queued action and the wallet). Every such step runs through here as one
// store batch, so a killed process keeps all of the step or none of it.
template <class Step> void RunAsOneStoreStep(Step&& step) {
    engine::PlayerPrefsBatch batch;
    std::forward<Step>(step)();
}
