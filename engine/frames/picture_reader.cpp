/*
 * Pairs one loader thread with one calling thread through a queue of shared requests. The caller
 * queues times by prefetch or get, the worker takes the first request not yet started, loads it
 * and writes a picture or an error into it, and changed_ wakes whichever side waits. mutex_ guards
 * the queue and the results.
 */
#include "engine/frames/picture_reader.h"

namespace tervyn::engine {
namespace {
// Bounds a reader's memory whatever it is asked.
constexpr size_t kMaxRequests = 6;
}  // namespace

// thread_ is the last member, so the mutex and the queue exist before the worker starts and
// outlive its join.
PictureReader::PictureReader(PictureRecipe recipe, Callback<LoadImageCallback> loadImage)
    : thread_([this, recipe = std::move(recipe), loadImage](const std::stop_token& stop) mutable {
          run(stop, PictureLoader(std::move(recipe), loadImage, stop));
      }) {}

void PictureReader::prefetch(int64_t time) {
    const std::lock_guard lock(mutex_);
    // A time beyond the sixth request is dropped without notice; a later get queues it again.
    if (requests_.size() >= kMaxRequests || std::ranges::count(requests_, time, &Request::time)) return;
    requests_.push_back(std::make_shared<Request>(Request{time}));
    changed_.notify_all();
}

void PictureReader::advanceTo(int64_t time) {
    const std::lock_guard lock(mutex_);
    moveToFront(time);
}

// Needs mutex_ held. With 10, 20, 30 queued, 20 leaves 20, 30; for 25 the search reaches the end,
// so all go and a new 25 is queued.
PictureReader::RequestPtr PictureReader::moveToFront(int64_t time) {
    requests_.erase(requests_.begin(), std::ranges::find(requests_, time, &Request::time));
    if (requests_.empty()) {
        requests_.push_back(std::make_shared<Request>(Request{time}));
        changed_.notify_all();
    }
    return requests_.front();
}

PicturePtr PictureReader::get(int64_t time, const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    const RequestPtr request = moveToFront(time);
    changed_.wait(lock, stop, [&] { return request->picture || request->error; });
    throwIfStopped(stop);
    if (request->error) throw Failure{request->error};
    return request->picture;
}

PictureReader::RequestPtr PictureReader::nextRequest(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    const auto waiting = [&] { return std::ranges::find(requests_, false, &Request::started); };
    changed_.wait(lock, stop, [&] { return waiting() != requests_.end(); });
    if (stop.stop_requested()) return nullptr;
    const RequestPtr request = *waiting();
    // The request stays in the queue after this, so that get still finds it while it loads or once
    // it is done.
    request->started = true;
    return request;
}

void PictureReader::run(const std::stop_token& stop, PictureLoader loader) {
    while (const RequestPtr request = nextRequest(stop)) {
        PicturePtr picture;
        int32_t error = 0;
        try {
            picture = loader.load(request->time);
        } catch (...) {
            error = currentFailure();
        }
        // Loading ran without the lock. The request may have left the queue meanwhile; the shared
        // pointer keeps it valid.
        const std::lock_guard lock(mutex_);
        request->picture = std::move(picture);
        request->error = error;
        changed_.notify_all();
    }
}

}  // namespace tervyn::engine
