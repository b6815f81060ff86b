/*
 * Starts a scale punch on enable, sized by the star's current scale.
 */
#include "gameplay/level/GameplayHeaderStar.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"

void GameplayHeaderStar::OnEnable() {
    engine::Tweens::PunchScale(transform(), transform().localScale, PunchSeconds, 1, 1.0f);
}
