/*
 * Runs the glow as an endless yoyo tween, half a second each way, between enable and disable; the
 * old tween is killed before a new one starts, so two never drive the same image.
 */
#include "festival/FoodFestivalDishCanBeMadeTween.h"

#include "engine/Tweens.h"

using namespace engine;

void FoodFestivalDishCanBeMadeTween::OnEnable() {
    if (!_image) {
        return;
    }
    Image& image = *_image;
    _tween.Kill();
    image.color.a += 1;
    _tween = Tweens::ToAlpha([&image] { return image.color; }, [&image](const Color& c) { image.color = c; }, 0,
                             FadeSeconds, &image)
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo);
}

void FoodFestivalDishCanBeMadeTween::OnDisable() { _tween.Kill(); }
