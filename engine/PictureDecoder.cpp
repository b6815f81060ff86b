#include "engine/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

struct Job {
    uint64_t generation = 0;
    std::string bytes;
    PictureDecoder::Done done;
};

struct Finished {
    uint64_t generation = 0;
    PictureDecoder::Done done;
    std::shared_ptr<Texture> texture;
    std::string error;
};

// The worker and the two lists it shares with the main thread. A callback is only ever run or
// destroyed on the main thread: the worker hands every job it took back, even a forgotten one.
struct State {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    std::vector<Finished> finished;
    size_t inProgress = 0;
    uint64_t inProgressGeneration = 0;
    uint64_t generation = 1;
    bool stopping = false;
    // An SDL thread, so SDL frees what it keeps for the thread (its error text) when it ends.
    SDL_Thread* worker = nullptr;

    ~State() {
        {
            std::lock_guard guard(lock);
            stopping = true;
        }
        wake.notify_all();
        if (worker) {
            SDL_WaitThread(worker, nullptr);
        }
    }

    void Work() {
        std::unique_lock guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return stopping || !jobs.empty(); });
            if (stopping) {
                return;
            }
            Job job = std::move(jobs.front());
            jobs.pop_front();
            ++inProgress;
            inProgressGeneration = job.generation;
            guard.unlock();
            Finished result;
            result.generation = job.generation;
            result.done = std::move(job.done);
            result.texture = TextureStore::Decode(job.bytes, &result.error);
            job.bytes.clear();
            job.bytes.shrink_to_fit();
            guard.lock();
            --inProgress;
            finished.push_back(std::move(result));
            if (jobs.empty() && inProgress == 0) {
                idle.notify_all();
            }
        }
    }
};

State& Shared() {
    static State state;
    return state;
}

const StaticReset resetDecoder{[] { PictureDecoder::Reset(); }};

} // namespace

void PictureDecoder::Decode(std::string bytes, Done done) {
    State& state = Shared();
    // The decoders' libraries are loaded here, on the main thread, before any worker uses them.
    static const int loaded = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    (void)loaded;
    std::unique_lock guard(state.lock);
    if (!state.worker) {
        state.worker = SDL_CreateThread(
            [](void* data) {
                static_cast<State*>(data)->Work();
                return 0;
            },
            "pictures", &state);
    }
    if (!state.worker) {
        // No thread to be had: decoded here, still handed back in a later frame.
        const uint64_t generation = state.generation;
        guard.unlock();
        Finished result;
        result.generation = generation;
        result.done = std::move(done);
        result.texture = TextureStore::Decode(bytes, &result.error);
        guard.lock();
        state.finished.push_back(std::move(result));
        return;
    }
    state.jobs.push_back(Job{state.generation, std::move(bytes), std::move(done)});
    guard.unlock();
    state.wake.notify_one();
}

void PictureDecoder::RunFinished() {
    State& state = Shared();
    for (;;) {
        std::vector<Finished> batch;
        uint64_t generation = 0;
        {
            std::lock_guard guard(state.lock);
            batch.swap(state.finished);
            generation = state.generation;
        }
        if (batch.empty()) {
            return;
        }
        for (auto& result : batch) {
            if (result.generation != generation || !result.done) {
                continue;
            }
            try {
                result.done(std::move(result.texture), result.error);
            } catch (const std::exception& e) {
                Log::Error(std::string("A decoded picture's receiver failed: ") + e.what());
            }
        }
    }
}

size_t PictureDecoder::Waiting() {
    State& state = Shared();
    std::lock_guard guard(state.lock);
    size_t count = state.inProgressGeneration == state.generation ? state.inProgress : 0;
    for (const auto& job : state.jobs) {
        count += job.generation == state.generation ? 1 : 0;
    }
    for (const auto& result : state.finished) {
        count += result.generation == state.generation ? 1 : 0;
    }
    return count;
}

bool PictureDecoder::WaitIdle(std::chrono::milliseconds timeout) {
    State& state = Shared();
    std::unique_lock guard(state.lock);
    return state.idle.wait_for(guard, timeout, [&state] { return state.jobs.empty() && state.inProgress == 0; });
}

void PictureDecoder::Reset() {
    State& state = Shared();
    std::deque<Job> jobs;
    std::vector<Finished> finished;
    {
        std::lock_guard guard(state.lock);
        ++state.generation;
        jobs.swap(state.jobs);
        finished.swap(state.finished);
    }
    // Destroyed here, outside the lock, on the main thread.
}

} // namespace engine
