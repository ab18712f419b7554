#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/base/av.h"
#include "engine/base/filter_graph.h"
#include "engine/base/worker_protocol.h"
#include "platform/child_process.h"
#include "platform/message_socket.h"
#include "platform/shared_memory.h"

namespace tervyn::engine {

// A filter chain run in a worker process of the engine's own (engine/worker/), which confines itself before it
// filters anything, so that no fault of FFmpeg's filters reaches this process. Each step is watched: a start that
// takes longer than kLongestStart, a set-up that takes longer than kLongestSetup, a frame that takes longer than its
// limit, a crash or an exit of the worker, and a stop all end the worker and throw ErrorKind::StepFailed, after a log
// line that names the chain and the cause. Nothing is left behind: no process, no shared memory, no file. For one
// thread.
class FilterWorker {
public:
    // Starting is loading the worker's libraries, some 80 ms on an idle machine; the limit only ends a worker that
    // never gets going, on a machine however loaded, so the set-up's own limit counts from its end.
    static constexpr auto kLongestStart = std::chrono::seconds(20);
    static constexpr auto kLongestSetup = std::chrono::seconds(2);

    // Throws ErrorKind::Invalid for a chain that does not parse, and UnfitChain for one that does not fit `like`.
    FilterWorker(const std::string& chain, const worker::FrameShape& like, AVRational timeBase,
                 std::stop_token stop = {});
    FilterWorker(const FilterWorker&) = delete;
    // Starts a worker that loads its libraries and waits, for the next FilterWorker to take, so that the next chain
    // need not wait for a start; one at most waits. Any thread.
    static void startSpare() noexcept;
    FilterWorker& operator=(const FilterWorker&) = delete;
    ~FilterWorker();

    // Null ends the input. A chain that fails on a frame, as one that asks for a picture too large does, ends the
    // worker and throws ErrorKind::StepFailed after a line that names the chain and the cause.
    void push(const AVFrame* frame);
    // Null when more input is needed or the chain has ended.
    FramePtr pull();
    // Pushes, and then pulls up to `most` frames, in one exchange with the worker; only the last crosses over.
    PulledFrames feed(const AVFrame* frame, int most);
    bool hasEnded() const { return ended_; }
    // Sets the chain up again in the same worker. False, with the worker ended, when the worker cannot do that, as a
    // chain that opens a file of FFmpeg's own as it is set up cannot once the worker is confined.
    bool restart();
    // A step still running at `when` ends the worker and throws WorkEnded, however long its own limit.
    void endWorkAt(std::chrono::steady_clock::time_point when) { workEnds_ = when; }

private:
    // Sends a request and waits for its reply, passing on the log lines that come before it.
    worker::Reply exchange(const worker::Request& request, std::span<const std::byte> tail,
                           std::chrono::steady_clock::duration limit, const char* step,
                           std::span<const int> descriptors = {});
    worker::Reply awaitReply(std::chrono::steady_clock::duration limit, const char* step, int renewals = 0);
    // Takes Taken; throws for the rest.
    void answer(const worker::Reply& reply);
    // The frame of a Frame reply, which the output holds.
    FramePtr frameOf(const worker::Reply& reply);
    // Writes the frame into a free input slot, or after the slots, for the request that pushes it.
    void sendInput(const AVFrame& frame, worker::Request& request);
    // Ends the worker and throws ErrorKind::StepFailed.
    [[noreturn]] void fault(const std::string& cause);
    // Kills the worker and forgets it.
    void end();
    std::string reasonOf() const;
    std::chrono::steady_clock::duration frameLimit(std::size_t bytes) const;

    std::string chain_;
    std::stop_token stop_;
    worker::FrameShape like_;
    worker::MediaKind kind_;
    uint32_t heldSlots_ = 0;  // the input slots that the worker's chain holds
    SharedMemory input_;
    SharedMemory output_;
    std::optional<MessageSocket> socket_;
    std::unique_ptr<ChildProcess> process_;
    std::optional<std::stop_callback<std::function<void()>>> onStop_;
    std::vector<std::byte> message_;
    std::size_t largestInput_ = 0;
    std::optional<std::chrono::steady_clock::time_point> workEnds_;
    bool ended_ = false;
};

}  // namespace tervyn::engine
