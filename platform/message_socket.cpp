/*
 * Carries whole messages over a Unix sequenced-packet socket, where one send arrives as one
 * receive, so no length prefix is needed. Descriptors travel beside the bytes as control data. The
 * receive with a deadline only polls, then lets the plain receive read. Sends, waits and reads
 * start again when a signal interrupts them. A read of zero bytes means that the other end has
 * closed, so an empty message cannot be told from the end.
 */
#include "platform/message_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace tervyn {

std::pair<MessageSocket, MessageSocket> MessageSocket::pair() {
    int ends[2] = {-1, -1};
    // Close-on-exec keeps a program started later from inheriting an end and holding the
    // connection open.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        throw std::system_error(errno, std::generic_category(), "socketpair");
    }
    return {MessageSocket(ends[0]), MessageSocket(ends[1])};
}

MessageSocket::~MessageSocket() {
    close();
}

void MessageSocket::close() {
    // The descriptor becomes -1 before the call, so closing twice, or destroying a closed or
    // moved-from socket, does nothing.
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

namespace {

// Sizes the control buffers of both `send` and `receive`.
constexpr std::size_t kMostDescriptors = 4;

}  // namespace

bool MessageSocket::send(std::span<const std::byte> head, std::span<const std::byte> tail,
                         std::span<const int> descriptors) {
    iovec parts[] = {{const_cast<std::byte*>(head.data()), head.size()},
                     {const_cast<std::byte*>(tail.data()), tail.size()}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = tail.empty() ? 1 : 2;
    alignas(cmsghdr) std::byte control[CMSG_SPACE(sizeof(int) * kMostDescriptors)]{};
    // More would run past the end of `control` in the copy below.
    if (descriptors.size() > kMostDescriptors) return false;
    if (!descriptors.empty()) {
        message.msg_control = control;
        // The space includes padding after the data, while the length in the header does not: with
        // 64-bit Linux, one descriptor takes 24 and 20 bytes.
        message.msg_controllen = CMSG_SPACE(sizeof(int) * descriptors.size());
        cmsghdr* const header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int) * descriptors.size());
        std::memcpy(CMSG_DATA(header), descriptors.data(), sizeof(int) * descriptors.size());
    }
    ssize_t sent = 0;
    // Without MSG_NOSIGNAL a closed other end could raise SIGPIPE and end the process; here it
    // gives false.
    while ((sent = sendmsg(descriptor_, &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    return sent == static_cast<ssize_t>(head.size() + tail.size());
}

MessageSocket::Received MessageSocket::receive(std::vector<std::byte>& message,
                                               std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    for (;;) {
        // The cast drops fractions, so one millisecond is added to avoid waking early: 2.7 ms left
        // waits 3. A deadline long past clamps to 0, which still takes a message that is already
        // there. An interrupted wait works this out anew and so does not grow.
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()) + milliseconds(1);
        pollfd waited{.fd = descriptor_, .events = POLLIN};
        const int ready = poll(&waited, 1, static_cast<int>(std::clamp<milliseconds::rep>(left.count(), 0, 1 << 30)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Received::Closed;
        if (ready == 0) return Received::TimedOut;
        return receive(message);
    }
}

MessageSocket::Received MessageSocket::receive(std::vector<std::byte>& message, std::span<int> descriptors,
                                               int& count) {
    std::ranges::fill(descriptors, -1);
    count = 0;
    // On Closed the vector keeps this full length, so callers must look at the result before the
    // bytes.
    message.resize(kLongestMessage);
    iovec part{message.data(), message.size()};
    alignas(cmsghdr) std::byte control[CMSG_SPACE(sizeof(int) * kMostDescriptors)]{};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof(control);
    ssize_t length = 0;
    while ((length = recvmsg(descriptor_, &header, 0)) < 0 && errno == EINTR) {
    }
    if (length <= 0) return Received::Closed;
    message.resize(static_cast<std::size_t>(length));
    for (cmsghdr* rights = CMSG_FIRSTHDR(&header); rights; rights = CMSG_NXTHDR(&header, rights)) {
        if (rights->cmsg_level != SOL_SOCKET || rights->cmsg_type != SCM_RIGHTS) continue;
        // The length counts the control header too: on 64-bit Linux, 24 - 16 = 8 bytes are two
        // descriptors.
        const std::size_t came = (rights->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t index = 0; index < came; ++index) {
            int descriptor = -1;
            std::memcpy(&descriptor, CMSG_DATA(rights) + index * sizeof(int), sizeof(int));
            // The kernel has already opened these in this process, so one that the caller has no
            // room for must be closed or it would leak.
            if (static_cast<std::size_t>(count) < descriptors.size()) {
                descriptors[static_cast<std::size_t>(count++)] = descriptor;
            } else {
                ::close(descriptor);
            }
        }
    }
    return Received::Message;
}

MessageSocket::Received MessageSocket::receive(std::vector<std::byte>& message) {
    message.resize(kLongestMessage);
    ssize_t length = 0;
    // `recv` offers no room for control data, so the kernel discards descriptors sent along.
    while ((length = recv(descriptor_, message.data(), message.size(), 0)) < 0 && errno == EINTR) {
    }
    if (length <= 0) return Received::Closed;
    message.resize(static_cast<std::size_t>(length));
    return Received::Message;
}

}  // namespace tervyn
