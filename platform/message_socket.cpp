#include "platform/message_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace tervyn {

std::pair<MessageSocket, MessageSocket> MessageSocket::pair() {
    int ends[2] = {-1, -1};
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        throw std::system_error(errno, std::generic_category(), "socketpair");
    }
    return {MessageSocket(ends[0]), MessageSocket(ends[1])};
}

MessageSocket::~MessageSocket() {
    close();
}

void MessageSocket::close() {
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

bool MessageSocket::send(std::span<const std::byte> head, std::span<const std::byte> tail) {
    iovec parts[] = {{const_cast<std::byte*>(head.data()), head.size()},
                     {const_cast<std::byte*>(tail.data()), tail.size()}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = tail.empty() ? 1 : 2;
    ssize_t sent = 0;
    while ((sent = sendmsg(descriptor_, &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    return sent == static_cast<ssize_t>(head.size() + tail.size());
}

MessageSocket::Received MessageSocket::receive(std::vector<std::byte>& message,
                                               std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()) + milliseconds(1);
        pollfd waited{.fd = descriptor_, .events = POLLIN};
        const int ready = poll(&waited, 1, static_cast<int>(std::clamp<milliseconds::rep>(left.count(), 0, 1 << 30)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Received::Closed;
        if (ready == 0) return Received::TimedOut;
        return receive(message);
    }
}

MessageSocket::Received MessageSocket::receive(std::vector<std::byte>& message) {
    message.resize(kLongestMessage);
    ssize_t length = 0;
    while ((length = recv(descriptor_, message.data(), message.size(), 0)) < 0 && errno == EINTR) {
    }
    if (length <= 0) return Received::Closed;
    message.resize(static_cast<std::size_t>(length));
    return Received::Message;
}

}  // namespace tervyn
