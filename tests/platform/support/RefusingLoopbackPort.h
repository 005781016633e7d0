#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::test {

// A loopback port that is bound but never listens, so connecting to it is refused and no
// other process can take it meanwhile.
class RefusingLoopbackPort {
public:
    RefusingLoopbackPort() : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (socket_ >= 0 &&
            bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~RefusingLoopbackPort() {
        if (socket_ >= 0) close(socket_);
    }
    RefusingLoopbackPort(const RefusingLoopbackPort&) = delete;
    RefusingLoopbackPort& operator=(const RefusingLoopbackPort&) = delete;

    bool bound() const { return port_ != 0; }

    std::string url(std::string_view target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
    }

private:
    int socket_;
    std::uint16_t port_ = 0;
};

}  // namespace platform::test
