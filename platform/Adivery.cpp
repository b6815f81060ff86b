/*
 * Keeps rewarded ads moving through loading, loaded and showing for each placement, with a
 * scripted network deciding how loads and shows end. Preparing a placement starts its first load;
 * the end of each show of a prepared placement starts the next one. Listeners are registered per
 * placement and hear loads, shows, closes and errors. All of this lives in one process-wide state,
 * whose generation number lets answers from before a reset be recognised and ignored.
 */
#include "platform/Adivery.h"

#include <map>
#include <set>
#include <vector>

#include "engine/Runtime.h"

namespace platform::adivery {

namespace {
struct State {
    std::string appId;
    std::set<std::string> prepared;   // placements the service keeps loaded
    std::set<std::string> loaded;     // placements with an ad ready now
    std::set<std::string> loading;    // placements with a load under way
    std::set<std::string> showing;
    // The service holds its listeners for the process, as the real one does.
    std::map<std::string, std::vector<std::shared_ptr<AdiveryListener>>> listeners;
    int generation = 0;  // a reset makes earlier answers void
};
State& S() {
    static State state;
    return state;
}

template <class F> void ForEachListener(const std::string& placementId, F f) {
    // The copied pointers also keep each listener alive until the loop ends.
    auto listeners = S().listeners[placementId];  // a copy: a handler may add listeners
    for (auto& listener : listeners) {
        if (listener) f(*listener);
    }
}

void LoadNext(const std::string& placementId) {
    State& s = S();
    // At most one load runs per placement and at most one ad is held, so repeated calls are
    // harmless. After a failed load the placement is in neither set, and the next
    // PrepareRewardedAd asks again.
    if (s.loading.count(placementId) || s.loaded.count(placementId)) return;
    s.loading.insert(placementId);
    const int generation = s.generation;
    Network().Load(placementId, [placementId, generation](AdLoadOutcome outcome) {
        State& s = S();
        // Without this check an old load could mark an ad as ready in the state that replaced its
        // own.
        if (generation != s.generation) return;
        s.loading.erase(placementId);
        if (outcome == AdLoadOutcome::Fill) {
            s.loaded.insert(placementId);
            ForEachListener(placementId, [&](AdiveryListener& l) { if (l.OnRewardedAdLoaded) l.OnRewardedAdLoaded(placementId); });
        } else {
            const std::string reason = outcome == AdLoadOutcome::NoFill ? "No fill" : "Internal error";
            ForEachListener(placementId, [&](AdiveryListener& l) { if (l.OnError) l.OnError(placementId, reason); });
        }
    });
}

const engine::StaticReset resetStatics{[] {
    // The number must survive the new State, which would start at 0 again. With generation 3
    // before the reset it becomes 4, so a callback that captured 3 no longer matches and returns.
    const int generation = S().generation + 1;
    S() = State{};
    S().generation = generation;
    Network().Reset();
}};
} // namespace

ScriptedAdNetwork& Network() {
    static ScriptedAdNetwork network("Adivery");
    return network;
}

void Adivery::Configure(const std::string& appId) { S().appId = appId; }
const std::string& Adivery::AppId() { return S().appId; }

void Adivery::PrepareRewardedAd(const std::string& placementId) {
    S().prepared.insert(placementId);
    LoadNext(placementId);
}

void Adivery::AddPlacementListener(const std::string& placementId, std::shared_ptr<AdiveryListener> listener) {
    S().listeners[placementId].push_back(std::move(listener));
}

bool Adivery::IsLoaded(const std::string& placementId) { return S().loaded.count(placementId) > 0; }

void Adivery::Show(const std::string& placementId) {
    State& s = S();
    // Both checks are needed: PrepareRewardedAd during a show can load a second ad, and that one
    // must wait until the first has closed.
    if (!s.loaded.count(placementId) || s.showing.count(placementId)) return;
    s.loaded.erase(placementId);
    s.showing.insert(placementId);
    const int generation = s.generation;
    Network().Show(placementId, [placementId] {
        ForEachListener(placementId, [&](AdiveryListener& l) { if (l.OnRewardedAdShown) l.OnRewardedAdShown(placementId); });
    }, [placementId, generation](AdShowOutcome outcome) {
        State& s = S();
        if (generation != s.generation) return;
        s.showing.erase(placementId);
        if (outcome == AdShowOutcome::Fail) {
            ForEachListener(placementId, [&](AdiveryListener& l) { if (l.OnError) l.OnError(placementId, "Show failed"); });
        } else {
            // An ad closed early still raises OnRewardedAdClosed, with isRewarded false; only a
            // failed show goes to OnError.
            const bool rewarded = outcome == AdShowOutcome::Complete;
            ForEachListener(placementId, [&](AdiveryListener& l) { if (l.OnRewardedAdClosed) l.OnRewardedAdClosed(placementId, rewarded); });
        }
        // The service loads the next ad of a prepared placement by itself.
        if (s.prepared.count(placementId)) LoadNext(placementId);
    });
}

} // namespace platform::adivery
