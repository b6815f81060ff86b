/*
 * Turns the outcomes of one scripted network into the callbacks of a rewarded-video service. A
 * filled request stores a fresh response id with its zone, and a show looks the id up, removes it
 * and plays the ad for that zone. Each request and show remembers the generation it began in, so
 * answers that arrive after a static reset are dropped.
 */
#include "platform/TapsellPlus.h"

#include <cctype>
#include <map>

#include "engine/Runtime.h"
#include "engine/Tweens.h"

namespace platform::tapsellplus {

namespace {
struct State {
    bool gdprConsent = false;
    int nextResponse = 1;
    std::map<std::string, std::string> unused;  // response id -> zone id, until shown
    int generation = 0;
};
State& S() {
    static State state;
    return state;
}

// Accepts exactly 70 lowercase letters; a digit, a capital or a 69-letter key fails.
bool ValidAppKey(const std::string& key) {
    if (key.size() != 70) return false;
    for (char c : key) {
        // The cast is needed because islower is undefined for negative char values.
        if (!std::islower(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

const engine::StaticReset resetStatics{[] {
    // The generation is carried over and raised, since a plain State{} would put it back to 0 and
    // could match old requests. A load begun in generation 3 finds 4 and stays silent.
    const int generation = S().generation + 1;
    S() = State{};
    S().generation = generation;
    Network().Reset();
}};
} // namespace

ScriptedAdNetwork& Network() {
    static ScriptedAdNetwork network("Tapsell Plus");
    return network;
}

void TapsellPlus::Initialize(const std::string& appKey, std::function<void(const std::string&)> onSuccess,
                             std::function<void(const std::string&)> onFailure) {
    const bool valid = ValidAppKey(appKey);
    // The key is judged now but answered on a later frame, so no callback runs inside Initialize.
    engine::Tweens::DelayedCall(0, [valid, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
        if (valid) {
            if (onSuccess) onSuccess("TapsellPlus");
        } else if (onFailure) {
            onFailure("Invalid app key");
        }
    }, true);
}

void TapsellPlus::SetGdprConsent(bool consent) { S().gdprConsent = consent; }
bool TapsellPlus::GdprConsent() { return S().gdprConsent; }

void TapsellPlus::RequestRewardedVideoAd(const std::string& zoneId, std::function<void(const AdModel&)> onResponse,
                                         std::function<void(const AdNetworkError&)> onError) {
    const int generation = S().generation;
    Network().Load(zoneId, [zoneId, generation, onResponse = std::move(onResponse), onError = std::move(onError)](AdLoadOutcome outcome) {
        State& s = S();
        if (generation != s.generation) return;
        if (outcome == AdLoadOutcome::Fill) {
            // Only a fill uses a number: fill, no fill, fill gives response-1 and response-2.
            AdModel model{"response-" + std::to_string(s.nextResponse++), zoneId};
            s.unused[model.responseId] = zoneId;
            if (onResponse) onResponse(model);
        } else if (onError) {
            onError(AdNetworkError{zoneId, outcome == AdLoadOutcome::NoFill ? "No fill" : "Internal error"});
        }
    });
}

void TapsellPlus::ShowRewardedVideoAd(const std::string& responseId, std::function<void(const AdModel&)> onOpened,
                                      std::function<void(const AdModel&)> onRewarded,
                                      std::function<void(const AdModel&)> onClosed,
                                      std::function<void(const AdNetworkError&)> onError) {
    State& s = S();
    auto it = s.unused.find(responseId);
    if (it == s.unused.end()) {
        // A response id is good for one show.
        engine::Tweens::DelayedCall(0, [onError = std::move(onError)] {
            // An unknown id has no zone to report, hence the empty one.
            if (onError) onError(AdNetworkError{"", "Ad is not ready or already shown"});
        }, true);
        return;
    }
    // The zone is copied out before the erase, which invalidates the iterator. As the id goes
    // before the outcome is known, a failed show uses it up too.
    AdModel model{responseId, it->second};
    s.unused.erase(it);
    const int generation = s.generation;
    // No generation check here: the network calls this inside Show, before any reset can come
    // between.
    Network().Show(model.zoneId, [model, onOpened = std::move(onOpened)] {
        if (onOpened) onOpened(model);
    }, [model, generation, onRewarded = std::move(onRewarded), onClosed = std::move(onClosed),
                                  onError = std::move(onError)](AdShowOutcome outcome) {
        if (generation != S().generation) return;
        switch (outcome) {
        case AdShowOutcome::Complete:
            // The reward comes before the close, so a close handler can already rely on it.
            if (onRewarded) onRewarded(model);
            if (onClosed) onClosed(model);
            break;
        case AdShowOutcome::ClosedEarly:
            if (onClosed) onClosed(model);
            break;
        case AdShowOutcome::Fail:
            if (onError) onError(AdNetworkError{model.zoneId, "Show failed"});
            break;
        }
    });
}

} // namespace platform::tapsellplus
