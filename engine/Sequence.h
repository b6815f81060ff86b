#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Tween.h"

namespace engine {

// Tweens and callbacks laid out on one timeline, played as one tween:
//
//   auto& s = Tweens::NewSequence();
//   s.Append(Tweens::Scale(finger, 0.8f, 0.5f));
//   s.Insert(0.2f, Tweens::ToAlpha(...));
//   s.AppendInterval(1.0f);
//   s.InsertCallback(1.15f, [this] { StopEmission(); });
//   s.SetLoops(-1).SetUpdate(true);
//
// A tween put in a sequence leaves the engine's own list: the sequence plays it, on the
// sequence's time (its own SetUpdate is ignored), with its own delay, ease and finite
// loops. Build the sequence in the frame it is created, before it first advances. A
// sequence's ease warps the whole timeline (default Linear); its Incremental loops play as
// Restart. Callbacks run when the timeline passes their time, in either direction (a yoyo
// loop passes them backwards), once per loop. Killing the sequence kills its tweens.
class Sequence final : public Tween {
public:
    Sequence();

    // Adds `tween` after everything already in the sequence.
    Sequence& Append(Tween& tween);
    // Adds `tween` at the start time of the last appended (or inserted) tween.
    Sequence& Join(Tween& tween);
    // Adds `tween` at `atSeconds` from the sequence's start.
    Sequence& Insert(float atSeconds, Tween& tween);
    // Adds an empty stretch of time at the end.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    struct Item {
        float start = 0;
        std::shared_ptr<Tween> tween; // null for a callback
        std::function<void()> callback;
    };

    bool Accept(Tween& tween);
    void Place(float start, Tween& tween);
    void Begin() override;
    void Render(float fraction, int loop) override;
    void SweepTo(float time);
    void Rewind();
    float ItemLength(const Item& item) const;
    void OnEnded(bool killed) override;

    std::vector<Item> _items;
    float _lastStart = 0;
    float _cursor = -1; // timeline position last shown; -1: before the start
    int _loop = 0;
};

} // namespace engine
