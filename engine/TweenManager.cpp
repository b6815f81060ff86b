#include "engine/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace engine {
namespace {
// In creation order; a slot is emptied when its tween moves into a sequence, and ended
// tweens are dropped after each update.
std::vector<std::shared_ptr<Tween>>& List() {
    static std::vector<std::shared_ptr<Tween>> tweens;
    return tweens;
}
} // namespace

void TweenManager::Update() {
    auto& tweens = List();
    const float unscaled = Time::unscaledDeltaTime();
    const float scaled = Time::deltaTime();
    // Tweens made by callbacks during this pass first advance in the next frame.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> tween = tweens[i]; // kept alive through its own callbacks
        if (!tween) {
            continue;
        }
        try {
            tween->Advance(unscaled, scaled);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a tween: ") + e.what());
            tween->Kill();
        }
    }
    std::erase_if(tweens, [](const std::shared_ptr<Tween>& t) { return !t || !t->IsActive(); });
}

void TweenManager::Reset() {
    // Moved out first: destroying a tween destroys its callbacks, whose captures may
    // start or kill tweens.
    auto dropped = std::move(List());
    List().clear();
    for (auto& tween : dropped) {
        if (tween) {
            tween->End(true);
        }
    }
    dropped.clear();
}

Tween& TweenManager::Add(std::shared_ptr<Tween> tween) {
    Tween& added = *tween;
    List().push_back(std::move(tween));
    return added;
}

std::shared_ptr<Tween> TweenManager::Release(Tween& tween) {
    for (auto& slot : List()) {
        if (slot.get() == &tween) {
            std::shared_ptr<Tween> owned = std::move(slot);
            slot.reset();
            return owned;
        }
    }
    return nullptr;
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) {
        return 0;
    }
    auto& tweens = List();
    int killed = 0;
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> tween = tweens[i];
        if (tween && tween->IsActive() && tween->HasTarget(target)) {
            tween->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

bool TweenManager::HasTarget(const Object* target) {
    if (!target) {
        return false;
    }
    return std::any_of(List().begin(), List().end(), [target](const std::shared_ptr<Tween>& t) {
        return t && t->IsActive() && t->HasTarget(target);
    });
}

int TweenManager::ActiveCount() {
    return static_cast<int>(std::count_if(
        List().begin(), List().end(), [](const std::shared_ptr<Tween>& t) { return t && t->IsActive(); }));
}

} // namespace engine
