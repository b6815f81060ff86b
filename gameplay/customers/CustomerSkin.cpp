/*
 * Moves a customer figure with two tweens, one for the walk along x and one for the bob along y.
 * PlayAnimation ends the earlier tweens, places the figure at its start and activates it; when the
 * walk completes, StopTweens ends the bob before the caller's callback runs. The sorting layer
 * follows the same path, moving during the walk and still afterwards.
 */
#include "gameplay/customers/CustomerSkin.h"

#include "engine/GameObject.h"
#include "engine/SortingLayer.h"
#include "engine/Tweens.h"

using namespace engine;

void CustomerSkin::PlayAnimation(float startX, float endX, float durationSeconds,
                                 std::function<void()> onComplete) {
    SetSortingLayer(SortingLayer::CustomerMoving);
    Tweens::Kill(&gameObject());
    transform().localPosition = {startX, 0, 0};

    Tweens::LocalMoveX(transform(), endX, durationSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([this, onComplete = std::move(onComplete)] {
            SetSortingLayer(SortingLayer::CustomerStill);
            // Must precede onComplete, or a walk started by that callback would be killed here.
            StopTweens();
            if (onComplete) {
                onComplete();
            }
        });
    // Loops without end between 0 and -0.2, so the bob lasts until its tween is killed.
    Tweens::LocalMoveY(transform(), BobDepth, BobSeconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    gameObject().SetActive(true);
}

void CustomerSkin::StopTweens() {
    Tweens::Kill(&gameObject());
    float y = transform().localPosition.y;
    if (y < 0) {
        // The duration grows with the depth: from -0.1 the rise takes 0.2 seconds, from -0.2 it
        // takes 0.4, as long as one bob swing.
        Tweens::LocalMoveY(transform(), 0, 2 * -y).SetEase(Ease::InOutSine);
    } else {
        transform().localPosition.y = 0;
    }
}

void CustomerSkin::SetMood(CustomerMood mood) {
    if (!_moodSpriteRenderer) {
        return;
    }
    switch (mood) {
    case CustomerMood::Happy: _moodSpriteRenderer->sprite = _happyMoodSprite; break;
    case CustomerMood::Normal: _moodSpriteRenderer->sprite = _normalMoodSprite; break;
    case CustomerMood::Sad: _moodSpriteRenderer->sprite = _sadMoodSprite; break;
    case CustomerMood::Angry: _moodSpriteRenderer->sprite = _angryMoodSprite; break;
    }
}

void CustomerSkin::Disable() { gameObject().SetActive(false); }

bool CustomerSkin::IsActive() const { return gameObject().activeInHierarchy(); }

void CustomerSkin::SetSortingLayer(const char* layer) {
    if (_sortingGroup) {
        _sortingGroup->sortingLayerName = layer;
    }
}
