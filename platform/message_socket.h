// One end of a local socket that keeps the bounds of each message.
#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace tervyn {

class MessageSocket {
public:
    enum class Received { Message, Closed, TimedOut };

    // Both ends of a new pair; throws std::system_error when there is none.
    static std::pair<MessageSocket, MessageSocket> pair();
    // Takes over a descriptor that another process passed.
    explicit MessageSocket(int descriptor) : descriptor_(descriptor) {}
    MessageSocket(MessageSocket&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    MessageSocket& operator=(MessageSocket&&) = delete;
    ~MessageSocket();

    int descriptor() const { return descriptor_; }
    // Closes this end now, so that the other side reads the end of the messages.
    void close();

    // False when the other end is gone. The parts go out as one message, with copies of the descriptors.
    bool send(std::span<const std::byte> head, std::span<const std::byte> tail = {},
              std::span<const int> descriptors = {});
    // Waits until the deadline for a message of at most kLongestMessage bytes, which replaces `message`.
    Received receive(std::vector<std::byte>& message, std::chrono::steady_clock::time_point deadline);
    // Waits as long as it takes. Descriptors that come with the message are not taken.
    Received receive(std::vector<std::byte>& message);
    // Also takes up to `descriptors.size()` descriptors that come with the message, and gives how many came: the rest
    // of `descriptors` is -1.
    Received receive(std::vector<std::byte>& message, std::span<int> descriptors, int& count);

    static constexpr std::size_t kLongestMessage = 128 * 1024;

private:
    int descriptor_ = -1;
};

}  // namespace tervyn
