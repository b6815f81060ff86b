#pragma once
#include <utility>

// A menu step whose store writes must agree (a stage unlock, an upgrade, a claim: the
// progress, the queued action and the wallet). Every such step runs through here, so that
// the whole step becomes one store batch; until the store has batches the writes are
// saved one after another, in the order the step makes them.
template <class Step> void RunAsOneStoreStep(Step&& step) { std::forward<Step>(step)(); }
