/*
 * Keeps the one waiting purchase and its callback in process-wide state, from Open until Answer or
 * Reset clears it.
 */
#include "platform/StoreCard.h"

#include "engine/Runtime.h"

namespace platform {
namespace {
struct State {
    std::optional<StoreCard::Request> current;
    std::function<void(bool)> onAnswer;
    int generation = 0;
};
State& S() {
    static State state;
    return state;
}
const engine::StaticReset resetStatics{[] { StoreCard::Reset(); }};
} // namespace

void StoreCard::Open(Request request, std::function<void(bool confirmed)> onAnswer) {
    if (S().current) {
        Answer(false);
    }
    S().current = std::move(request);
    S().onAnswer = std::move(onAnswer);
    ++S().generation;
}

const std::optional<StoreCard::Request>& StoreCard::Current() { return S().current; }

void StoreCard::Answer(bool confirmed) {
    if (!S().current) {
        return;
    }
    // The slot is emptied before the callback runs, so a callback that opens the next card does
    // not have it wiped afterwards.
    auto onAnswer = std::move(S().onAnswer);
    S().current.reset();
    S().onAnswer = nullptr;
    if (onAnswer) {
        onAnswer(confirmed);
    }
}

int StoreCard::Generation() { return S().generation; }

// Drops the callback unanswered and keeps the generation, so numbering goes on.
void StoreCard::Reset() {
    S().current.reset();
    S().onAnswer = nullptr;
}

} // namespace platform
