/*
 * Counts each load or show, picks its outcome and delivers the answer through a delayed call on
 * real time. The outcome comes from the queue of the unit, then the queue under the empty id, then
 * the default. A show that took nothing from a queue goes to the presenter instead, which reports
 * how the player closed the ad. The presenter sits in one slot shared by all instances, and Reset
 * leaves it in place.
 */
#include "platform/ScriptedAdNetwork.h"

#include "engine/Tween.h"
#include "engine/Tweens.h"

namespace platform {

namespace {
// Created on first use, so it can be reached during static initialisation as well.
std::shared_ptr<IAdPresenter>& PresenterSlot() {
    static std::shared_ptr<IAdPresenter> presenter;
    return presenter;
}

// Runs `f` on the main thread after `seconds` of real time (at the earliest the next frame).
void Later(float seconds, std::function<void()> f) { engine::Tweens::DelayedCall(seconds, std::move(f), true); }
} // namespace

void ScriptedAdNetwork::ScriptLoad(AdLoadOutcome outcome, const std::string& unitId) { _loads[unitId].push_back(outcome); }
void ScriptedAdNetwork::ScriptShow(AdShowOutcome outcome, const std::string& unitId) { _shows[unitId].push_back(outcome); }

int ScriptedAdNetwork::LoadCount(const std::string& unitId) const {
    // The empty id asks for the sum over all units, so loads made under the empty id itself have
    // no separate count.
    if (unitId.empty()) {
        int n = 0;
        for (const auto& [unit, count] : _loadCounts) n += count;
        return n;
    }
    auto it = _loadCounts.find(unitId);
    return it == _loadCounts.end() ? 0 : it->second;
}

int ScriptedAdNetwork::ShowCount(const std::string& unitId) const {
    if (unitId.empty()) {
        int n = 0;
        for (const auto& [unit, count] : _showCounts) n += count;
        return n;
    }
    auto it = _showCounts.find(unitId);
    return it == _showCounts.end() ? 0 : it->second;
}

// With NoFill queued for "a" and Error for the empty id, two loads of "a" take NoFill, then Error;
// a third finds nothing. `out` is untouched on false, so callers put the default in it first.
template <class T>
bool ScriptedAdNetwork::Take(std::map<std::string, std::deque<T>>& scripts, const std::string& unitId, T& out) {
    for (const std::string& key : {unitId, std::string()}) {
        auto it = scripts.find(key);
        if (it != scripts.end() && !it->second.empty()) {
            out = it->second.front();
            it->second.pop_front();
            return true;
        }
    }
    return false;
}

void ScriptedAdNetwork::Load(const std::string& unitId, std::function<void(AdLoadOutcome)> done) {
    ++_loadCounts[unitId];
    AdLoadOutcome outcome = _defaultLoad;
    Take(_loads, unitId, outcome);
    // The load is still counted and its script used up; only `done` is dropped.
    if (outcome == AdLoadOutcome::Never) return;
    Later(_loadSeconds, [done = std::move(done), outcome] { done(outcome); });
}

void ScriptedAdNetwork::Show(const std::string& unitId, std::function<void()> opened,
                             std::function<void(AdShowOutcome)> done) {
    ++_showCounts[unitId];
    AdShowOutcome outcome = _defaultShow;
    const bool scripted = Take(_shows, unitId, outcome);
    if (outcome != AdShowOutcome::Fail && opened) opened();
    // A scripted outcome skips the presenter, so tests get their result with a window open too. An
    // unscripted ClosedEarly default still goes to the presenter, where the player decides.
    if (!scripted && outcome != AdShowOutcome::Fail && PresenterSlot()) {
        PresenterSlot()->Present(_name, unitId, _adSeconds, [done = std::move(done)](bool completed) {
            done(completed ? AdShowOutcome::Complete : AdShowOutcome::ClosedEarly);
        });
        return;
    }
    // A failed show has no ad to play, so it answers without waiting for the ad's length.
    Later(outcome == AdShowOutcome::Fail ? 0 : _adSeconds, [done = std::move(done), outcome] { done(outcome); });
}

void ScriptedAdNetwork::Reset() {
    _loads.clear();
    _shows.clear();
    _loadCounts.clear();
    _showCounts.clear();
    _defaultLoad = AdLoadOutcome::Fill;
    _defaultShow = AdShowOutcome::Complete;
    _loadSeconds = 0;
    _adSeconds = 0;
}

void ScriptedAdNetwork::SetPresenter(std::shared_ptr<IAdPresenter> presenter) { PresenterSlot() = std::move(presenter); }
IAdPresenter* ScriptedAdNetwork::Presenter() { return PresenterSlot().get(); }

} // namespace platform
