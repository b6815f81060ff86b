#include "engine/TweenManager.h"

namespace engine {

void TweenManager::Update() {}
void TweenManager::Reset() {}

} // namespace engine
