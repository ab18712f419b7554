// The filter worker: runs one filter chain of a host's text for the engine (engine/base/filter_worker.h). It sets the
// chain up, confines itself, and then only takes frames from the input memory and puts frames into the output memory
// as the engine asks, until the engine's end of the socket closes.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/chain_graph.h"
#include "engine/base/engine_log.h"
#include "engine/base/frame_transfer.h"
#include "platform/confinement.h"
#include "platform/message_socket.h"
#include "platform/shared_memory.h"

namespace tervyn::engine::worker {
namespace {

constexpr int kMemoryDescriptors[] = {kInputDescriptor, kOutputDescriptor};
// What a chain may use beyond what the worker has mapped when it starts: this much, and as many pictures of the
// input's size in 32 bits a pixel.
constexpr std::size_t kChainMemory = std::size_t{1} << 30;
constexpr std::size_t kPicturesHeld = 8;
constexpr std::size_t kBytesPerHeldPixel = 4;
// The engine ends a step long before this; it ends the worker that is left computing after the engine is gone.
constexpr auto kStepProcessorTime = std::chrono::seconds(30);
// FFmpeg's lines up to this level go to the engine's log.
constexpr int kMostDetailedLine = AV_LOG_INFO;
constexpr int kLongestLine = 1024;

MessageSocket control(kControlDescriptor);
std::string lastError;
// While set, lines only give the reason of a failure: a chain set up again that fails leaves the engine to start
// another worker for it, which is no error of the chain's.
bool keepLinesBack = false;

void reply(const Reply& record, const std::string& text = {}) {
    if (!control.send(std::as_bytes(std::span(&record, 1)), std::as_bytes(std::span(text.data(), text.size())))) {
        _exit(0);
    }
}

void sendLine(void* context, int32_t level, const char* format, va_list arguments) {
    if (level > kMostDetailedLine) return;
    char line[kLongestLine];
    int prefixed = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof(line), &prefixed);
    if (level <= AV_LOG_ERROR) lastError = line;
    if (!keepLinesBack) reply({.kind = ReplyKind::Log, .logLevel = level}, line);
}

// The last error that was logged, without its end of line.
std::string lastReason() {
    std::string reason = lastError.empty() ? "fails" : lastError;
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    return reason;
}

Request receive(std::vector<std::byte>& message) {
    if (control.receive(message) != MessageSocket::Received::Message || message.size() < sizeof(Request)) _exit(0);
    Request request;
    std::memcpy(&request, message.data(), sizeof(request));
    return request;
}

// What the engine asked for at the start, for setting the chain up again.
struct Chain {
    std::string text;
    FrameShape like;
    AVRational timeBase{};
};

std::size_t memoryOf(const FrameShape& like) {
    const std::size_t pixels = static_cast<std::size_t>(like.width) * static_cast<std::size_t>(like.height);
    return kChainMemory + (like.kind == MediaKind::Video ? kPicturesHeld * kBytesPerHeldPixel * pixels : 0);
}

// The memory files come with the set-up, as the two descriptors after the socket.
void takeMemory(std::span<const int> descriptors) {
    int aside[std::size(kMemoryDescriptors)];
    for (std::size_t index = 0; index < std::size(aside); ++index) {
        aside[index] = fcntl(descriptors[index], F_DUPFD, kMemoryDescriptors[std::size(aside) - 1] + 1);
        close(descriptors[index]);
    }
    for (std::size_t index = 0; index < std::size(aside); ++index) {
        if (aside[index] < 0 || dup2(aside[index], kMemoryDescriptors[index]) < 0) _exit(1);
        close(aside[index]);
    }
}

Chain received() {
    std::vector<std::byte> message;
    int descriptors[std::size(kMemoryDescriptors)];
    int count = 0;
    if (control.receive(message, descriptors, count) != MessageSocket::Received::Message ||
        message.size() < sizeof(Request)) {
        _exit(0);
    }
    Request request;
    std::memcpy(&request, message.data(), sizeof(request));
    if (request.kind != RequestKind::Setup || !bytesOf(request.frame) || count != std::ssize(descriptors)) _exit(1);
    takeMemory(descriptors);
    return {.text = std::string(reinterpret_cast<const char*>(message.data()) + sizeof(Request),
                                message.size() - sizeof(Request)),
            .like = request.frame,
            .timeBase = {request.timeBaseNumerator, request.timeBaseDenominator}};
}

// Null when the chain cannot be set up; the engine has been told why.
std::unique_ptr<ChainGraph> built(const Chain& chain) {
    auto graph = std::make_unique<ChainGraph>(chain.like, chain.timeBase);
    try {
        graph->parse(chain.text);
    } catch (const Failure&) {
        reply({.kind = ReplyKind::Refused}, "does not parse: " + lastReason());
        return nullptr;
    }
    try {
        graph->configure();
    } catch (const Failure&) {
        reply({.kind = ReplyKind::Unfit}, "does not fit such input: " + lastReason());
        return nullptr;
    }
    return graph;
}

class Server {
public:
    Server(Chain chain, std::unique_ptr<ChainGraph> graph, SharedMemory& input, SharedMemory& output)
        : chain_(std::move(chain)), graph_(std::move(graph)), input_(input), output_(output) {}

    void serve() {
        std::vector<std::byte> message;
        for (;;) {
            const Request request = receive(message);
            limitProcessorTime(kStepProcessorTime);
            lastError.clear();
            Reply answer{.kind = ReplyKind::Failed};
            std::string cause;
            try {
                answer = served(request);
            } catch (const std::bad_alloc&) {
                cause = "ran out of memory";
            } catch (const FrameFailed& failed) {
                cause = failed.cause;
            } catch (const Failure&) {
                cause = lastReason();
            }
            answer.heldSlots = heldSlots();
            reply(answer, cause);
        }
    }

private:
    Reply served(const Request& request) {
        switch (request.kind) {
            case RequestKind::Push: graph_->push(taken(request).get()); return pulledAfter(request);
            case RequestKind::End: graph_->push(nullptr); return pulledAfter(request);
            case RequestKind::Pull: return passedOn(graph_->pull());
            case RequestKind::Restart: return restarted();
            case RequestKind::Setup: break;
        }
        _exit(1);
    }

    // A picture in a slot is read in place, unless the chain would then hold every slot but this one.
    FramePtr taken(const Request& request) {
        const std::optional<std::size_t> bytes = bytesOf(request.frame);
        const int slot = request.slot;
        const bool inSlot = slot >= 0 && slot < kInputSlots;
        const std::size_t offset = slotOffset(chain_.like, inSlot ? slot : -1);
        if (request.frame.kind != chain_.like.kind || !bytes || (slot != -1 && !inSlot) ||
            (inSlot && (!fitsASlot(chain_.like, *bytes) || slots_[slot].held)) || !input_.mapAtLeast(offset + *bytes)) {
            _exit(1);
        }
        if (!inSlot || std::popcount(heldSlots()) >= kInputSlots - 1) {
            return readFrame(request.frame, input_.bytes().subspan(offset));
        }
        std::byte* const start = input_.bytes().data() + offset;
        AVBufferRef* const buffer =
            av_buffer_create(reinterpret_cast<uint8_t*>(start), *bytes, &Slot::release, &slots_[slot], 0);
        if (!buffer) throw std::bad_alloc();
        slots_[slot].held = true;
        return frameOver(request.frame, buffer);
    }

    uint32_t heldSlots() const {
        uint32_t held = 0;
        for (int slot = 0; slot < kInputSlots; ++slot) held |= slots_[slot].held ? 1U << slot : 0;
        return held;
    }

    // Only the last of the frames pulled is passed on; the engine hears of each one before it, so that a chain that
    // gives many is not taken for one that hangs.
    Reply pulledAfter(const Request& request) {
        if (request.most <= 0) return {.kind = ReplyKind::Taken};
        FramePtr last;
        int count = 0;
        while (count < request.most) {
            FramePtr next = graph_->pull();
            if (!next) break;
            if (count > 0) reply({.kind = ReplyKind::Progress});
            last = std::move(next);
            ++count;
        }
        Reply answer = passedOn(std::move(last));
        answer.count = count;
        answer.ended = graph_->hasEnded() ? 1 : 0;
        return answer;
    }

    Reply passedOn(FramePtr frame) {
        if (!frame) return {.kind = graph_->hasEnded() ? ReplyKind::Ended : ReplyKind::Again};
        const std::optional<FrameShape> shape = shapeOf(*frame, chain_.like.kind);
        if (!shape) {
            lastError = "gives a frame that cannot be passed on";
            throw Failure{errorCode(ErrorKind::StepFailed)};
        }
        if (!output_.reserve(*bytesOf(*shape))) throw std::bad_alloc();
        writeFrame(*frame, *shape, output_.bytes());
        return {.kind = ReplyKind::Frame, .frame = *shape};
    }

    // The chain is set up as at the start, now within the confinement. One that cannot be, as one that opens a file
    // of FFmpeg's own as it is set up cannot, leaves the engine to start another worker for it.
    Reply restarted() {
        graph_.reset();
        keepLinesBack = true;
        graph_ = built(chain_);
        keepLinesBack = false;
        if (!graph_) _exit(0);
        return {.kind = ReplyKind::Ready};
    }

    // Set while a frame of the chain's reads the slot in place.
    struct Slot {
        bool held = false;
        static void release(void* slot, uint8_t*) { static_cast<Slot*>(slot)->held = false; }
    };

    Chain chain_;
    std::array<Slot, kInputSlots> slots_{};
    std::unique_ptr<ChainGraph> graph_;
    SharedMemory& input_;
    SharedMemory& output_;
};

}  // namespace
}  // namespace tervyn::engine::worker

int main() {
    using namespace tervyn;
    using namespace tervyn::engine::worker;
    // Numbers in a chain's text read the same whatever the locale of the host that started the worker.
    uselocale(newlocale(LC_ALL_MASK, "C", nullptr));
    engine::setLogCallback(sendLine);
    limitProcessorTime(kStepProcessorTime);
    // The engine times the chain's set-up from here: what came before is the start of any process of this program.
    reply({.kind = ReplyKind::Started});
    Chain chain = received();
    // The frames that pass through the memory files are the engine's, not the chain's: their addresses are set aside
    // before the chain's allowance is counted from what is mapped.
    SharedMemory input(kInputDescriptor);
    SharedMemory output(kOutputDescriptor);
    if (!input.setAsideAddresses(engine::slotOffset(chain.like, -1) + engine::kLargestFrameBytes) ||
        !output.setAsideAddresses(engine::kLargestFrameBytes) || !limitProcess(memoryOf(chain.like))) {
        _exit(1);
    }
    std::unique_ptr<engine::ChainGraph> graph;
    try {
        graph = built(chain);
    } catch (...) {
        reply({.kind = ReplyKind::Failed}, "cannot be set up: " + lastReason());
    }
    if (!graph) _exit(0);
    // Setting up may open files of FFmpeg's own, such as a font that fontconfig finds; from here on nothing is opened.
    if (!confineProcess()) _exit(1);
    reply({.kind = ReplyKind::Ready});
    Server(std::move(chain), std::move(graph), input, output).serve();
}
