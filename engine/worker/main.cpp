// The filter worker: runs one filter chain of a host's text for the engine (engine/base/filter_worker.h). It sets the
// chain up, confines itself, and then only takes frames from the input memory and puts frames into the output memory
// as the engine asks, until the engine's end of the socket closes.
#include <unistd.h>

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
    reply({.kind = ReplyKind::Log, .logLevel = level}, line);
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

std::size_t memoryOf(const FrameShape& like) {
    const std::size_t pixels = static_cast<std::size_t>(like.width) * static_cast<std::size_t>(like.height);
    return kChainMemory + (like.kind == MediaKind::Video ? kPicturesHeld * kBytesPerHeldPixel * pixels : 0);
}

// Null when the chain cannot be set up; the engine has been told why.
std::unique_ptr<ChainGraph> setUp() {
    std::vector<std::byte> message;
    const Request request = receive(message);
    if (request.kind != RequestKind::Setup || !bytesOf(request.frame)) _exit(1);
    const std::string chain(reinterpret_cast<const char*>(message.data()) + sizeof(Request),
                            message.size() - sizeof(Request));
    if (!limitProcess(memoryOf(request.frame))) _exit(1);
    auto graph =
        std::make_unique<ChainGraph>(request.frame, AVRational{request.timeBaseNumerator, request.timeBaseDenominator});
    try {
        graph->parse(chain);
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

Reply pulled(ChainGraph& graph, SharedMemory& output, MediaKind kind) {
    const FramePtr frame = graph.pull();
    if (!frame) return {.kind = graph.hasEnded() ? ReplyKind::Ended : ReplyKind::Again};
    const std::optional<FrameShape> shape = shapeOf(*frame, kind);
    if (!shape) {
        lastError = "gives a frame that cannot be passed on";
        return {.kind = ReplyKind::Failed};
    }
    if (!output.reserve(*bytesOf(*shape))) throw std::bad_alloc();
    writeFrame(*frame, *shape, output.bytes());
    return {.kind = ReplyKind::Frame, .frame = *shape};
}

Reply served(const Request& request, ChainGraph& graph, SharedMemory& input, SharedMemory& output, MediaKind kind) {
    switch (request.kind) {
        case RequestKind::Push: {
            const std::optional<std::size_t> bytes = bytesOf(request.frame);
            if (request.frame.kind != kind || !bytes || !input.mapAtLeast(*bytes)) _exit(1);
            graph.push(readFrame(request.frame, input.bytes()).get());
            return {.kind = ReplyKind::Taken};
        }
        case RequestKind::End: graph.push(nullptr); return {.kind = ReplyKind::Taken};
        case RequestKind::Pull: return pulled(graph, output, kind);
        case RequestKind::Setup: break;
    }
    _exit(1);
}

void serve(ChainGraph& graph, MediaKind kind) {
    SharedMemory input(kInputDescriptor);
    SharedMemory output(kOutputDescriptor);
    std::vector<std::byte> message;
    for (;;) {
        const Request request = receive(message);
        limitProcessorTime(kStepProcessorTime);
        lastError.clear();
        try {
            reply(served(request, graph, input, output, kind));
        } catch (const std::bad_alloc&) {
            reply({.kind = ReplyKind::Failed}, "ran out of memory");
        } catch (const Failure&) {
            reply({.kind = ReplyKind::Failed}, lastReason());
        }
    }
}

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
    std::unique_ptr<engine::ChainGraph> graph;
    try {
        graph = setUp();
    } catch (...) {
        reply({.kind = ReplyKind::Failed}, "cannot be set up: " + lastReason());
    }
    if (!graph) _exit(0);
    // Setting up may open files of FFmpeg's own, such as a font that fontconfig finds; from here on nothing is opened.
    if (!confineProcess()) _exit(1);
    reply({.kind = ReplyKind::Ready});
    serve(*graph, graph->kind());
}
