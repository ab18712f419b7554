#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/frames/picture_loader.h"

namespace tervyn::engine {

// Loads the pictures of one recipe on a thread of its own, in the order in which they are asked
// for. Since the times come from the timeline, speed, cuts and loops need no care here. One thread
// uses a reader.
class PictureReader {
public:
    PictureReader(PictureRecipe recipe, Callback<LoadImageCallback> loadImage);

    // Announces the time that is needed next after those announced so far.
    void prefetch(int64_t time);
    // Makes the time the first in line: earlier requests are forgotten, and all of them if it was not announced.
    void advanceTo(int64_t time);
    // Waits for the picture; throws when it cannot be loaded or the token stops.
    PicturePtr get(int64_t time, const std::stop_token& stop);

private:
    struct Request {
        int64_t time;
        bool started = false;
        PicturePtr picture;
        int32_t error = 0;
    };
    using RequestPtr = std::shared_ptr<Request>;

    RequestPtr moveToFront(int64_t time);
    RequestPtr nextRequest(const std::stop_token& stop);
    void run(const std::stop_token& stop, PictureLoader loader);

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<RequestPtr> requests_;
    std::jthread thread_;
};

}  // namespace tervyn::engine
