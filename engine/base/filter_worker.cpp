/*
 * Runs one filter chain in a child process, with requests and replies going over a socket and
 * frame data through two shared memories. The constructor takes a worker started ahead or starts
 * one, hands it the memories and waits for it to set the chain up. After that each step goes
 * through exchange, which sends one request and lets awaitReply handle log and progress messages
 * until the real answer or a time limit. Failed steps, timeouts and nonsense end the worker, after
 * which exchange refuses further requests.
 */
#include "engine/base/filter_worker.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/base/chain_graph.h"
#include "engine/base/engine_log.h"
#include "engine/base/filter_graph.h"
#include "engine/base/frame_transfer.h"
#include "platform/system.h"
#include "platform/text.h"

namespace tervyn::engine {
namespace {

using worker::Reply;
using worker::ReplyKind;
using worker::Request;
using worker::RequestKind;
using Seconds = std::chrono::duration<double>;

// A frame may take this long, and this much more for each frame of 1920 x 1080 in I420 that it holds.
constexpr Seconds kFrameTime{2};
constexpr Seconds kFullHdFrameTime{2};
constexpr double kFullHdFrameBytes = 1920 * 1080 * 3 / 2;
// How long a worker whose messages have ended may take to be gone before it is killed.
constexpr std::chrono::milliseconds kPatienceWithAnEnd{200};

// A view of the record and not a copy, so the request must outlive the send.
std::span<const std::byte> bytesOfRecord(const Request& request) {
    return std::as_bytes(std::span(&request, 1));
}

std::span<const std::byte> bytesOfText(const std::string& text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// A worker that is loading its libraries, or has loaded them, and waits for its chain.
struct StartedWorker {
    MessageSocket socket;
    std::unique_ptr<ChildProcess> process;
};

StartedWorker startWorker() {
    auto [mine, theirs] = MessageSocket::pair();
    const int passed[] = {theirs.descriptor()};
    auto process = std::make_unique<ChildProcess>(libraryFolder() / worker::kProgramName, passed);
    // Only the worker holds its end now, so that its end is the end of its messages.
    theirs.close();
    return {std::move(mine), std::move(process)};
}

// Ended and reaped when the process exits.
std::mutex spareMutex;
// Guarded by spareMutex; it holds at most one worker, which has not been given a chain.
std::optional<StartedWorker> spare;

std::optional<StartedWorker> takeSpare() {
    const std::lock_guard lock(spareMutex);
    // The exchange empties spare itself. A plain move would leave it engaged with a hollow worker,
    // and startSpare would then take it for a usable one.
    std::optional<StartedWorker> taken = std::exchange(spare, std::nullopt);
    // A spare may have died while it waited; the caller then gets nothing and starts a worker of
    // its own.
    if (taken && !taken->process->isRunning()) taken.reset();
    return taken;
}

}  // namespace

void FilterWorker::startSpare() noexcept {
    // Held during the start as well, so that two threads cannot each start a spare.
    const std::lock_guard lock(spareMutex);
    if (spare) return;
    try {
        spare.emplace(startWorker());
    } catch (const std::system_error& error) {
        // Not a failure for the caller: a chain that finds no spare starts its worker itself and
        // reports the error there.
        logLine(kEngineLogDebug, "no filter worker is started ahead: %s\n", error.what());
    }
}

FilterWorker::FilterWorker(const std::string& chain, const worker::FrameShape& like, AVRational timeBase,
                           std::stop_token stop)
    : chain_(chain), stop_(std::move(stop)), like_(like), kind_(like.kind) {
    logLine(kEngineLogDebug, "filter chain \"%s\" starts a filter worker\n", chain_.c_str());
    std::optional<StartedWorker> started = takeSpare();
    try {
        if (!started) started.emplace(startWorker());
    } catch (const std::system_error& error) {
        fail(ErrorKind::StepFailed, std::string("the filter worker cannot start: ") + error.what());
    }
    socket_.emplace(std::move(started->socket));
    process_ = std::move(started->process);
    // Replaces the spare that may just have been taken, so that the next chain need not wait
    // either.
    startSpare();
    // Ending the process closes its side of the socket, which wakes a thread waiting in
    // awaitReply. A stop already requested runs the callback right here, so process_ must be set
    // before.
    onStop_.emplace(stop_, [this] { process_->end(); });
    const Request setup{.kind = RequestKind::Setup,
                        .timeBaseNumerator = timeBase.num,
                        .timeBaseDenominator = timeBase.den,
                        .frame = like};
    // The descriptors of both shared memories travel with the set-up request only; later messages
    // refer to the memories by slot and frame shape.
    const int memory[] = {input_.descriptor(), output_.descriptor()};
    if (exchange(setup, bytesOfText(chain_), kLongestStart, "to start", memory).kind != ReplyKind::Started) {
        fault("started with nonsense");
    }
    // The set-up request has two answers, Started and then this one, so that starting the program
    // and building the chain each have their own time limit.
    const Reply reply = awaitReply(kLongestSetup, "to set up");
    if (reply.kind == ReplyKind::Refused) fail(ErrorKind::Invalid, "filter chain \"" + chain_ + "\" " + reasonOf());
    if (reply.kind == ReplyKind::Unfit) {
        // UnfitChain carries only a code, so the reason is logged before it is lost.
        logLine(kEngineLogWarning, "filter chain \"%s\" %s\n", chain_.c_str(), reasonOf().c_str());
        throw UnfitChain{errorCode(ErrorKind::Invalid)};
    }
    if (reply.kind != ReplyKind::Ready) fault("answered its set-up with nonsense");
}

FilterWorker::~FilterWorker() {
    // Goes first because the callback uses process_; the reset waits for a callback that is
    // running on another thread.
    onStop_.reset();
}

void FilterWorker::push(const AVFrame* frame) {
    Request request{.kind = frame ? RequestKind::Push : RequestKind::End};
    // Must come before frameLimit is worked out, since sendInput raises largestInput_ for a larger
    // frame.
    if (frame) sendInput(*frame, request);
    answer(exchange(request, {}, frameLimit(largestInput_), frame ? "on a frame" : "on the end of its input"));
}

FramePtr FilterWorker::pull() {
    if (ended_) return nullptr;
    const Reply reply = exchange({.kind = RequestKind::Pull}, {}, frameLimit(largestInput_), "on a frame");
    switch (reply.kind) {
        case ReplyKind::Again: return nullptr;
        // Remembered, so that later pulls return null without asking the worker.
        case ReplyKind::Ended: ended_ = true; return nullptr;
        case ReplyKind::Frame: return frameOf(reply);
        default: answer(reply); return nullptr;
    }
}

PulledFrames FilterWorker::feed(const AVFrame* frame, int most) {
    Request request{.kind = frame ? RequestKind::Push : RequestKind::End, .most = std::max(most, 1)};
    if (frame) sendInput(*frame, request);
    const Reply reply =
        exchange(request, {}, frameLimit(largestInput_), frame ? "on a frame" : "on the end of its input");
    if (reply.kind != ReplyKind::Frame && reply.kind != ReplyKind::Again && reply.kind != ReplyKind::Ended) {
        answer(reply);
    }
    // The count must lie between 0 and most, and a frame must come exactly when the count is above
    // zero: a Frame with count 0 or an Again with count 2 is nonsense.
    if (reply.count < 0 || reply.count > request.most || (reply.kind == ReplyKind::Frame) != (reply.count > 0)) {
        fault("answered with nonsense");
    }
    // The end may arrive together with the last frame, so it is read from its own field and not
    // from the kind of the reply.
    ended_ = reply.ended != 0;
    return {.last = reply.count > 0 ? frameOf(reply) : nullptr, .count = reply.count};
}

// Gives false when the worker answers that it cannot build the chain again; the worker has then
// been ended and the caller must replace it. On a worker that ended earlier, exchange throws
// instead.
bool FilterWorker::restart() {
    const Reply reply = exchange({.kind = RequestKind::Restart}, {}, kLongestSetup, "to set up again");
    if (reply.kind == ReplyKind::Ready) {
        ended_ = false;
        return true;
    }
    if (reply.kind != ReplyKind::Refused && reply.kind != ReplyKind::Unfit) fault("answered its set-up with nonsense");
    logLine(kEngineLogInfo, "filter chain \"%s\" cannot be set up again in its worker: %s\n", chain_.c_str(),
            reasonOf().c_str());
    end();
    return false;
}

void FilterWorker::sendInput(const AVFrame& frame, Request& request) {
    const std::optional<worker::FrameShape> shape = shapeOf(frame, kind_);
    if (!shape) fail(ErrorKind::CannotDecode, "filter chain \"" + chain_ + "\" cannot take such a frame");
    const std::size_t bytes = *bytesOf(*shape);
    request.slot = -1;
    if (fitsASlot(like_, bytes)) {
        for (int slot = 0; slot < worker::kInputSlots && request.slot < 0; ++slot) {
            // A set bit in heldSlots_ marks a slot the worker still holds, and writing there would
            // change a frame in use. With heldSlots_ at 1, slot 0 is passed over and slot 1 is
            // tried. The slot stays -1 when the frame fits none or all are held.
            if (!(heldSlots_ & (1U << slot))) request.slot = slot;
        }
    }
    const std::size_t offset = slotOffset(like_, request.slot);
    // The space is reserved before bytes() is asked for, so that the span covers the whole frame.
    if (!input_.reserve(offset + bytes)) throw std::bad_alloc();
    writeFrame(frame, *shape, input_.bytes().subspan(offset));
    // Never lowered, because a chain may still be working on an earlier, larger frame when a small
    // one or the end of input follows.
    largestInput_ = std::max(largestInput_, bytes);
    request.frame = *shape;
}

FramePtr FilterWorker::frameOf(const Reply& reply) {
    const std::optional<std::size_t> bytes = bytesOf(reply.frame);
    // The shape comes from the worker, so its kind and size are checked and the memory is mapped
    // that far before anything is read; otherwise readFrame could run past the mapping.
    if (reply.frame.kind != kind_ || !bytes || !output_.mapAtLeast(*bytes)) fault("gave a frame that makes no sense");
    return readFrame(reply.frame, output_.bytes());
}

// A chain that has failed on a frame is in no state to go on, so its worker goes.
void FilterWorker::answer(const Reply& reply) {
    if (reply.kind == ReplyKind::Taken) return;
    if (reply.kind != ReplyKind::Failed) fault("answered with nonsense");
    const std::string cause = reasonOf();
    end();
    fail(ErrorKind::StepFailed, "filter chain \"" + chain_ + "\" failed on a frame: " + cause);
}

Reply FilterWorker::exchange(const Request& request, std::span<const std::byte> tail,
                             std::chrono::steady_clock::duration limit, const char* step,
                             std::span<const int> descriptors) {
    // Only steps that push or end the input may have their time renewed, once for each frame they
    // may pull.
    const int renewals = request.kind == RequestKind::Push || request.kind == RequestKind::End ? request.most : 0;
    if (!socket_) fail(ErrorKind::StepFailed, "filter chain \"" + chain_ + "\" was ended before");
    // A send fails when the worker is gone, so the cause is taken from how the process ended.
    if (!socket_->send(bytesOfRecord(request), tail, descriptors)) fault(process_->reap(kPatienceWithAnEnd));
    const Reply reply = awaitReply(limit, step, renewals);
    // Kept for the next sendInput, which chooses a free slot by it.
    heldSlots_ = reply.heldSlots;
    return reply;
}

// Each frame that comes out of a step that pulls many gives the step its limit anew, up to as many as it may pull.
Reply FilterWorker::awaitReply(std::chrono::steady_clock::duration limit, const char* step, int renewals) {
    // A fixed point in time and not a wait for each message, so that a stream of log lines cannot
    // stretch the limit.
    auto limitEnds = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const bool workEndsFirst = workEnds_ && *workEnds_ < limitEnds;
        switch (socket_->receive(message_, workEndsFirst ? *workEnds_ : limitEnds)) {
            case MessageSocket::Received::TimedOut:
                if (workEndsFirst) {
                    // Running out of the given time is not a fault of the chain, so the worker is
                    // ended without an error line and the caller can tell the case by its type.
                    end();
                    throw WorkEnded{errorCode(ErrorKind::StepFailed)};
                }
                // No break is needed here or in the next case, since fault throws on both of its
                // paths.
                fault(formatText("took longer than %.1f s %s", Seconds(limit).count(), step));
            case MessageSocket::Received::Closed: fault(process_->reap(kPatienceWithAnEnd));
            case MessageSocket::Received::Message: break;
        }
        // reasonOf subtracts the size of the record from that of the message, which would wrap
        // round for a shorter one.
        if (message_.size() < sizeof(Reply)) fault("answered with nonsense");
        Reply reply;
        std::memcpy(&reply, message_.data(), sizeof(reply));
        if (reply.kind == ReplyKind::Progress) {
            // With three renewals the third Progress still extends the limit and a fourth is
            // nonsense, so a worker cannot hold the caller for ever by reporting progress.
            if (--renewals < 0) fault("answered with nonsense");
            limitEnds = std::chrono::steady_clock::now() + limit;
            continue;
        }
        if (reply.kind != ReplyKind::Log) return reply;
        // The level is held within the engine's range, and the text is passed as an argument so
        // that a percent sign in it is not read as a format.
        logLine(std::clamp(reply.logLevel, kEngineLogError, kEngineLogDebug), "%s", reasonOf().c_str());
    }
}

void FilterWorker::fault(const std::string& cause) {
    // Read before the worker is ended, so that a stop arriving during the clean-up does not hide a
    // real fault. When the stop itself ended the worker, no error line is logged.
    const bool stopped = stop_.stop_requested();
    end();
    if (stopped) throw Failure{errorCode(ErrorKind::StepFailed)};
    fail(ErrorKind::StepFailed, "filter chain \"" + chain_ + "\" was ended: its worker " + cause);
}

void FilterWorker::end() {
    // The callback goes before the process is reaped, so that a stop cannot end a process that is
    // already gone. The empty socket_ is what marks the worker as ended for exchange.
    onStop_.reset();
    socket_.reset();
    process_->reap(std::chrono::milliseconds(0));
}

// The text after the record of the last message.
std::string FilterWorker::reasonOf() const {
    // Relies on awaitReply having checked the length. The next message overwrites the text, so a
    // reason must be taken before another exchange.
    const auto* text = reinterpret_cast<const char*>(message_.data()) + sizeof(Reply);
    return std::string(text, message_.size() - sizeof(Reply));
}

std::chrono::steady_clock::duration FilterWorker::frameLimit(std::size_t bytes) const {
    // A frame of 3840 x 2160 in I420 is 12441600 bytes, four times the full HD frame, so its limit
    // is 2 + 2 * 4 = 10 seconds.
    const Seconds limit = kFrameTime + kFullHdFrameTime * (static_cast<double>(bytes) / kFullHdFrameBytes);
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
}

}  // namespace tervyn::engine
