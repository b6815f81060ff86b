/*
 * Drives coroutines from a shared list of entries, each holding a stack of frames whose top is the
 * one to resume. Start runs a new routine up to its first wait; after that ResumeFrame and
 * ResumeEndOfFrame check the top's wait each frame and hand ready entries to Run. Stopping sets a
 * flag and frees the frames, at once or when Run regains control. Finished and stopped entries
 * stay listed until Compact at the end of a pass.
 */
#include "engine/Routine.h"

#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

struct RoutineEntry {
    Ref<Component> owner;
    // Only compared by address, so it still identifies the owner once `owner` no longer resolves.
    const Component* ownerRaw = nullptr;
    std::vector<Routine::Handle> stack;  // the running routine and the children it awaits
    bool stopped = false;
    // True while Run is working on this entry. A coroutine frame must not be destroyed while it
    // executes, so stopping code checks this first.
    bool running = false;

    void DestroyFrames() {
        // Children go before the parents that await them, the reverse of the order they were
        // pushed.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            it->destroy();
        }
        stack.clear();
    }
    ~RoutineEntry() { DestroyFrames(); }
};

namespace detail {
int CurrentFrame() { return Time::frameCount(); }
} // namespace detail

namespace {

std::vector<std::shared_ptr<RoutineEntry>>& Entries() {
    static std::vector<std::shared_ptr<RoutineEntry>> entries;
    return entries;
}

// Resumes the top of the entry's stack and keeps going while children finish or
// start. Returns when the routine waits or has ended.
void Run(RoutineEntry& entry) {
    entry.running = true;
    while (!entry.stack.empty() && !entry.stopped) {
        Routine::Handle top = entry.stack.back();
        // Cleared so that the kind read after the resume was set by this resume, not left from an
        // earlier wait.
        top.promise().wait = Routine::WaitKind::None;
        top.resume();
        auto& promise = top.promise();
        // An exception in a child is not passed to the awaiting parent: it ends the whole stack.
        if (promise.exception) {
            try {
                std::rethrow_exception(promise.exception);
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in a routine of ") +
                           (entry.owner ? entry.owner->name() : std::string("a destroyed object")) + ": " + e.what());
            } catch (...) {
                Log::Error("Unknown exception in a routine");
            }
            entry.stopped = true;
            break;
        }
        if (top.done()) {
            top.destroy();
            entry.stack.pop_back();
            continue;  // resume the parent at once
        }
        if (promise.wait == Routine::WaitKind::Child) {
            Routine::Handle child = promise.child;
            // Ownership of the child moves to the stack. If the routine stopped itself before
            // awaiting, the loop ends here and DestroyFrames frees the child too.
            promise.child = nullptr;
            entry.stack.push_back(child);
            continue;  // the child runs at once up to its first wait
        }
        break;  // waiting
    }
    entry.running = false;
    if (entry.stopped) {
        entry.DestroyFrames();
    }
}

bool Ready(RoutineEntry& entry, int frame) {
    auto& p = entry.stack.back().promise();
    // For a wait begun in frame 10, time first counts in frame 11: 0.5 seconds at 0.1 per frame
    // resumes in frame 15.
    if (p.waitFrame >= frame) {
        return false;  // waits begun in this frame are first tested in the next one
    }
    switch (p.wait) {
    case Routine::WaitKind::NextFrame: return true;
    case Routine::WaitKind::ScaledSeconds:
        p.remaining -= Time::deltaTime();
        // The small tolerance keeps rounding error from costing an extra frame.
        return p.remaining <= 1e-6;
    case Routine::WaitKind::RealSeconds:
        p.remaining -= Time::unscaledDeltaTime();
        return p.remaining <= 1e-6;
    case Routine::WaitKind::Until: {
        try {
            return p.until && p.until();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a routine's wait condition: ") + e.what());
            // The frames are left in place here; they go with the entry once Compact has dropped
            // it.
            entry.stopped = true;
            return false;
        }
    }
    default: return false;
    }
}

void Compact() {
    std::erase_if(Entries(), [](auto& e) { return e->stack.empty() || e->stopped; });
}

} // namespace

bool RoutineHandle::IsRunning() const {
    auto e = _entry.lock();
    return e && !e->stopped && !e->stack.empty();
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    // Release takes the frame from `routine`, whose destructor would otherwise destroy it on
    // return.
    auto handle = routine.Release();
    RoutineHandle result;
    if (!handle) {
        return result;
    }
    auto entry = std::make_shared<RoutineEntry>();
    entry->owner = owner;
    entry->ownerRaw = owner;
    entry->stack.push_back(handle);
    result._entry = entry;
    // Listed before it runs, so StopAllOwnedBy also finds a routine that triggers it during its
    // first step.
    Entries().push_back(entry);
    Run(*entry);  // at once up to the first wait
    return result;
}

void RoutineRunner::Stop(RoutineHandle& handle) {
    if (auto e = handle._entry.lock()) {
        e->stopped = true;
        // A routine stopping itself is still executing; Run destroys its frames once it suspends
        // or ends.
        if (!e->running) {
            e->DestroyFrames();
        }
    }
    handle._entry.reset();
}

void RoutineRunner::StopAllOwnedBy(const Component* owner) {
    for (auto& e : Entries()) {
        if (e->ownerRaw == owner && !e->stopped) {
            e->stopped = true;
            if (!e->running) {
                e->DestroyFrames();
            }
        }
    }
}

void RoutineRunner::ResumeFrame() {
    int frame = Time::frameCount();
    auto entries = Entries();  // routines started now wait for the next frame
    for (auto& e : entries) {
        if (e->stopped || e->stack.empty()) {
            continue;
        }
        // An inactive object ends its routines rather than pausing them: activating it again does
        // not bring them back.
        if (!e->owner || e->owner->IsDestroyRequested() || !e->owner->gameObject().activeInHierarchy()) {
            e->stopped = true;
            e->DestroyFrames();
            continue;
        }
        if (e->stack.back().promise().wait == Routine::WaitKind::EndOfFrame) {
            continue;
        }
        if (Ready(*e, frame)) {
            Run(*e);
        }
    }
    Compact();
}

void RoutineRunner::ResumeEndOfFrame() {
    auto entries = Entries();
    for (auto& e : entries) {
        if (e->stopped || e->stack.empty() || !e->owner) {
            continue;
        }
        // waitFrame is not tested, so a wait begun in this frame's ResumeFrame ends in the same
        // frame. One begun during this pass waits for the next, as each entry is visited once.
        if (e->stack.back().promise().wait == Routine::WaitKind::EndOfFrame) {
            Run(*e);
        }
    }
    Compact();
}

size_t RoutineRunner::RunningCount() {
    size_t n = 0;
    for (auto& e : Entries()) {
        if (!e->stopped && !e->stack.empty()) {
            ++n;
        }
    }
    return n;
}

void RoutineRunner::Reset() { Entries().clear(); }

} // namespace engine
