/*
 * Plays tweens and callbacks from one timeline by moving a cursor along it. The adding methods
 * place items and stretch _duration; once playing, Render turns the eased fraction into a time and
 * SweepTo brings the items between the old and new cursor up to date. _items stays in the order of
 * adding, not of start time, so each sweep walks the whole list. Tweens must be added before the
 * sequence starts, because Accept refuses them afterwards.
 */
#include "engine/Sequence.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/TweenManager.h"

namespace engine {

Sequence::Sequence() : Tween(0) {
    SetEase(Ease::Linear);
}

// Checks made before ownership changes hands, so a refused tween stays where it was. An endless
// tween is cut to one loop because the timeline needs a finite length to place what follows it.
bool Sequence::Accept(Tween& tween) {
    if (_begun) {
        Log::Error("A tween was added to a sequence that has already started; it plays on its own");
        return false;
    }
    if (&tween == this || tween._nested || tween._begun || !tween.IsActive()) {
        Log::Error("Only a new tween can be added to a sequence");
        return false;
    }
    if (tween._loops < 0) {
        Log::Error("A tween with endless loops was added to a sequence; it plays once");
        tween._loops = 1;
    }
    return true;
}

// Takes ownership from TweenManager, so that the tween is advanced by this sequence alone; if
// there is nothing to release, the timeline stays unchanged. The duration can grow here but not
// shrink: a 0.5 s tween inserted at 0.2 into a 2 s sequence leaves it at 2 s.
void Sequence::Place(float start, Tween& tween) {
    std::shared_ptr<Tween> owned = TweenManager::Release(tween);
    if (!owned) {
        Log::Error("Only a new tween can be added to a sequence");
        return;
    }
    owned->_nested = true;
    Item item;
    item.start = std::max(0.0f, start);
    item.tween = std::move(owned);
    _lastStart = item.start;
    _duration = std::max(_duration, item.start + ItemLength(item));
    _items.push_back(std::move(item));
}

Sequence& Sequence::Append(Tween& tween) {
    if (Accept(tween)) {
        Place(_duration, tween);
    }
    return *this;
}

// Uses _lastStart, which Place alone updates. Intervals and callbacks added in between do not move
// it, so the joined tween still starts together with the last placed tween.
Sequence& Sequence::Join(Tween& tween) {
    if (Accept(tween)) {
        Place(_lastStart, tween);
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween& tween) {
    if (Accept(tween)) {
        Place(atSeconds, tween);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (seconds > 0) {
        _duration += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(_duration, std::move(callback));
}

// A callback has no length, but one placed past the end still extends the timeline to its own
// time, so the cursor can reach it.
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    Item item;
    item.start = std::max(0.0f, atSeconds);
    item.callback = std::move(callback);
    _duration = std::max(_duration, item.start);
    _items.push_back(std::move(item));
    return *this;
}

float Sequence::ItemLength(const Item& item) const {
    return item.tween ? static_cast<float>(item.tween->TotalLength()) : 0.0f;
}

void Sequence::Begin() {
    // A tween's loops or delay may have been set after it was added.
    for (const Item& item : _items) {
        _duration = std::max(_duration, item.start + ItemLength(item));
    }
}

void Sequence::Render(float fraction, int loop) {
    // An ease may overshoot; the clamp keeps the time on the timeline. An eased 1.1 over 2 s gives
    // 2 s, not 2.2 s.
    const float time = std::clamp(Eased(fraction), 0.0f, 1.0f) * _duration;
    if (loop != _loop) {
        if (loopType() == LoopType::Yoyo) {
            // The timeline turns at the end of each loop; nothing jumps.
            SweepTo(_loop % 2 == 0 ? _duration : 0);
        } else if (loop > _loop) {
            // Finishes the old loop before starting the new one, so callbacks and tween ends
            // between the last frame and the loop's end are not lost.
            SweepTo(_duration);
            Rewind();
        } else {
            SweepTo(0);
        }
        _loop = loop;
    }
    SweepTo(time);
}

void Sequence::Rewind() {
    // Backwards, so that where two tweens drive the same value, the one added first is put back
    // last and its start is what remains.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        if (it->tween && it->tween->_begun && !it->tween->_killed) {
            it->tween->Goto(0);
        }
    }
    // Before 0 rather than at 0: the forward sweep excludes its starting point, so a callback at
    // time 0 would otherwise not run again in the next loop.
    _cursor = -1;
}

// Forward sweeps cover times after the old cursor up to and including the new one; backward sweeps
// cover times from the new cursor up to but excluding the old. A callback at 1 thus runs in a
// sweep from 0.5 to 1 and not again from 1 to 1.5. The _killed tests stop the walk when a callback
// kills the sequence.
void Sequence::SweepTo(float time) {
    if (time == _cursor) {
        return;
    }
    const float from = _cursor;
    _cursor = time;
    // Indexes, not iterators: a callback may add to a sequence (never this started one,
    // Accept refuses), but stay safe anyway.
    if (time > from) {
        for (size_t i = 0; i < _items.size() && !_killed; ++i) {
            Item& item = _items[i];
            if (!item.tween) {
                if (item.start > from && item.start <= time && item.callback) {
                    // Called through a copy, because adding an item during the call can reallocate
                    // _items and destroy the stored function while it runs.
                    auto callback = item.callback;
                    callback();
                }
                continue;
            }
            const float length = ItemLength(item);
            if (item.start > time || (from >= 0 && item.start + length <= from) || item.tween->_killed) {
                continue;
            }
            Tween& tween = *item.tween;
            // Held to the tween's length, so one that a long step jumps over still reaches its
            // end: from 0.5 to 3, a tween covering 1 to 1.5 goes to 0.5.
            if (tween.Goto(std::min(time - item.start, length)) && tween._onComplete && !tween.TargetLost()) {
                tween._onComplete();
            }
        }
    } else {
        for (size_t n = _items.size(); n > 0 && !_killed; --n) {
            Item& item = _items[n - 1];
            if (!item.tween) {
                if (item.start < from && item.start >= time && item.callback) {
                    auto callback = item.callback;
                    callback();
                }
                continue;
            }
            const float length = ItemLength(item);
            if (item.start >= from || item.start + length < time || item.tween->_killed) {
                continue;
            }
            // A tween whose start lies after the new time goes back to its own 0, so it does not
            // stay part-way.
            item.tween->Goto(std::clamp(time - item.start, 0.0f, length));
        }
    }
}

void Sequence::OnEnded(bool killed) {
    for (Item& item : _items) {
        if (item.tween) {
            item.tween->End(killed);
        }
    }
}

} // namespace engine
