#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/TextureStore.h"

namespace engine {

// Decodes pictures (TextureStore::Decode) on a worker thread of its own, so a large or slow
// picture never holds up a frame. Each finished decode is handed back to the main thread the way
// network replies are: the worker appends it to one list under its lock, and the frame loop swaps
// the list out under that lock and runs it (RunFinished), in the order the decodes were asked for.
class PictureDecoder {
public:
    // `texture` is null when the bytes did not decode; `error` then says why.
    using Done = std::function<void(std::shared_ptr<Texture> texture, const std::string& error)>;

    // Queues the bytes; `done` runs on the main thread in a later frame. Main thread only.
    static void Decode(std::string bytes, Done done);
    // Runs the callbacks of the decodes finished so far. Main thread only (the frame loop).
    static void RunFinished();
    // Decodes asked for whose callbacks have not run yet.
    static size_t Waiting();
    // Blocks until no decode is queued or in progress (their callbacks may still wait for the
    // frame loop), or the time is up; false then.
    static bool WaitIdle(std::chrono::milliseconds timeout);
    // Forgets every decode asked for: none of their callbacks runs (one in progress is dropped when
    // it ends). The worker stays.
    static void Reset();
};

} // namespace engine
