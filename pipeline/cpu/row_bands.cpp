#include "pipeline/cpu/row_bands.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tervyn {
namespace {

// Below this, handing a band over costs more than it saves.
constexpr int64_t kPixelsPerBand = 128 * 1024;
constexpr int kMostBands = 4;
// The caller does one band itself.
constexpr int kHelpers = kMostBands - 1;

// The bands of one call. Guarded by the pool's lock.
struct Job {
    const std::function<void(int, int)>& work;
    int left = 0;  // bands not yet done
    std::condition_variable done;
};

struct Band {
    Job* job;
    int first;
    int end;
    std::exception_ptr* failure;
};

class BandPool {
public:
    BandPool() {
        for (int i = 0; i < kHelpers; ++i) {
            try {
                std::thread([this] { serve(); }).detach();
            } catch (const std::system_error&) {
                break;  // Callers do the bands that no helper takes.
            }
        }
    }

    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // Queues all bands but the last, does that one, and then helps with the queue until the job is done.
    void run(Job& job, const std::vector<Band>& bands) {
        {
            const std::scoped_lock lock(mutex_);
            job.left = static_cast<int>(bands.size());
            queue_.insert(queue_.end(), bands.begin(), bands.end() - 1);
        }
        waiting_.notify_all();
        perform(bands.back());
        std::unique_lock lock(mutex_);
        while (job.left > 0) {
            if (queue_.empty()) {
                job.done.wait(lock, [&] { return job.left == 0 || !queue_.empty(); });
                continue;
            }
            const Band band = takeFront();
            lock.unlock();
            perform(band);
            lock.lock();
        }
    }

private:
    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            waiting_.wait(lock, [&] { return !queue_.empty(); });
            const Band band = takeFront();
            lock.unlock();
            perform(band);
            lock.lock();
        }
    }

    Band takeFront() {
        const Band band = queue_.front();
        queue_.pop_front();
        return band;
    }

    void perform(const Band& band) noexcept {
        try {
            band.job->work(band.first, band.end);
        } catch (...) {
            *band.failure = std::current_exception();
        }
        const std::scoped_lock lock(mutex_);
        if (--band.job->left == 0) band.job->done.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<Band> queue_;
};

// Never destroyed, and its helpers never end: a render thread may still share out rows while the process exits.
BandPool& pool() {
    static auto* const shared = new BandPool;
    return *shared;
}

}  // namespace

void forRowBands(int rows, int64_t pixelsPerRow, const std::function<void(int first, int end)>& work) {
    const int64_t wanted = rows * pixelsPerRow / kPixelsPerBand;
    const int count = static_cast<int>(std::clamp<int64_t>(wanted, 1, kMostBands));
    const int rowsPerBand = (rows + count - 1) / count;
    if (count == 1 || rowsPerBand >= rows) {
        work(0, rows);
        return;
    }
    Job job{work};
    std::vector<std::exception_ptr> failures(count);
    std::vector<Band> bands;
    for (int first = 0; first < rows; first += rowsPerBand) {
        bands.push_back({&job, first, std::min(first + rowsPerBand, rows), &failures[bands.size()]});
    }
    pool().run(job, bands);
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
}

}  // namespace tervyn
