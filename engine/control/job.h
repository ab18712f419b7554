#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tervyn::engine {

// What running work sees of its job.
class JobControl {
public:
    std::stop_token stop() const { return stop_.get_token(); }
    // Stays below complete, which only the job's end sets.
    void report(int64_t done, int64_t total);
    // Waits while the job is paused; throws once it is stopped.
    void checkpoint();
    // Throws once the job is stopped.
    void sleepUntil(std::chrono::steady_clock::time_point time);

private:
    friend class Job;

    std::stop_source stop_;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    bool paused_ = false;
    bool running_ = false;
    int32_t progress_ = 0;
};

class Work {
public:
    virtual ~Work() = default;
    virtual void run(JobControl& control) = 0;
};

// Runs one piece of work at a time on a thread of its own. Any thread may use it.
class Job {
public:
    // Receives a QZ_MESSAGE_EXPORT_ value and the error code, once the work and all it held are gone.
    using Listener = std::function<void(int32_t message, int32_t error)>;

    ~Job() { stop(); }

    // Throws while earlier work runs, and whatever prepare throws.
    void start(const std::function<std::unique_ptr<Work>()>& prepare, Listener listener = {});
    void setPaused(bool paused);
    // Waits for the work to end.
    void stop();
    // Up to complete; negative once the work has failed or was stopped.
    int32_t progress();
    bool isRunning();

private:
    static void run(JobControl& control, std::unique_ptr<Work> work, const Listener& listener);

    std::shared_ptr<JobControl> control();
    void endCurrentThread();

    std::mutex mutex_;
    std::shared_ptr<JobControl> control_ = std::make_shared<JobControl>();
    std::jthread thread_;
    bool starting_ = false;  // from a start's check until its work is in place
};

}  // namespace tervyn::engine
