#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace platform::test {

// What the server answers on one path.
struct ScriptedReply {
    enum class Framing { ContentLength, UntilClose };

    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
    // Reads the request, then holds the connection open without a word until the client leaves.
    bool neverAnswer = false;
    Framing framing = Framing::ContentLength;
    // Answers and keeps the connection open; a further request on it is read and dropped
    // without a word, as by a server that closes an idle connection just as it is reused.
    bool keepAliveThenDrop = false;
};

// A request as it arrived on the wire.
struct ReceivedRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::optional<std::string> header(std::string_view name) const {
        for (const auto& [key, value] : headers) {
            if (std::equal(key.begin(), key.end(), name.begin(), name.end(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                })) {
                return value;
            }
        }
        return std::nullopt;
    }
};

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, answering scripted replies by
// path. One thread, one connection at a time, one request per connection.
class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        if (pipe(stopPipe_) != 0) return;
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof(address);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { run(); });
    }

    ~LoopbackHttpServer() {
        if (stopPipe_[1] >= 0) {
            const char stop = 's';
            [[maybe_unused]] const ssize_t written = write(stopPipe_[1], &stop, 1);
        }
        if (thread_.joinable()) thread_.join();
        for (const int fd : {listener_, stopPipe_[0], stopPipe_[1]}) {
            if (fd >= 0) close(fd);
        }
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool listening() const { return thread_.joinable(); }

    std::string url(std::string_view target) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
    }

    // Paths without a script get 404 "no route".
    void script(std::string path, ScriptedReply reply) {
        const std::lock_guard lock(mutex_);
        replies_[std::move(path)] = std::move(reply);
    }

    std::vector<ReceivedRequest> received() const {
        const std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void run() {
        while (true) {
            pollfd fds[] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 || fds[1].revents != 0) return;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            serve(client);
            close(client);
        }
    }

    void serve(int client) {
        ReceivedRequest request;
        if (!readRequest(client, request)) return;
        const ScriptedReply reply = replyFor(request.target);
        {
            const std::lock_guard lock(mutex_);
            received_.push_back(request);
        }
        if (reply.neverAnswer) {
            waitWhileConnected(client, std::nullopt);
            return;
        }
        if (reply.delay.count() > 0 && !waitWhileConnected(client, reply.delay)) return;

        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n";
        if (!reply.keepAliveThenDrop) head += "Connection: close\r\n";
        if (reply.framing == ScriptedReply::Framing::ContentLength) {
            head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        }
        head += "\r\n";
        // A client that gives up half way makes these fail; that is the point of some tests.
        if (sendAll(client, head)) sendAll(client, reply.body);
        if (reply.keepAliveThenDrop) return dropNextRequest(client);
        shutdown(client, SHUT_WR);
    }

    // Reads the next request on the connection and leaves it unanswered; returns at once when a
    // new connection comes first, so the client's fresh connection is served.
    void dropNextRequest(int client) {
        pollfd fds[] = {{client, POLLIN, 0}, {listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(fds, 3, -1) <= 0 || fds[0].revents == 0) return;
        ReceivedRequest next;
        if (!readRequest(client, next)) return;
        const std::lock_guard lock(mutex_);
        received_.push_back(next);
    }

    ScriptedReply replyFor(const std::string& target) const {
        const std::string path = target.substr(0, target.find('?'));
        const std::lock_guard lock(mutex_);
        const auto found = replies_.find(path);
        if (found != replies_.end()) return found->second;
        ScriptedReply missing;
        missing.status = 404;
        missing.body = "no route";
        return missing;
    }

    bool readRequest(int client, ReceivedRequest& request) {
        std::string data;
        std::size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!receiveMore(client, data)) return false;
        }
        std::string_view head(data.data(), headEnd);
        std::size_t lineEnd = head.find("\r\n");
        const std::string_view requestLine = head.substr(0, lineEnd);
        const std::size_t firstSpace = requestLine.find(' ');
        const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
        if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) {
            return false;
        }
        request.method = requestLine.substr(0, firstSpace);
        request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);

        std::size_t contentLength = 0;
        while (lineEnd != std::string_view::npos) {
            const std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string_view line = head.substr(start, lineEnd - start);
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) continue;
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            request.headers.emplace_back(line.substr(0, colon), value);
        }
        if (const auto length = request.header("Content-Length")) {
            contentLength = std::stoul(*length);
        }

        const std::size_t bodyStart = headEnd + 4;
        while (data.size() < bodyStart + contentLength) {
            if (!receiveMore(client, data)) return false;
        }
        request.body = data.substr(bodyStart, contentLength);
        return true;
    }

    // False when the client left or the server is stopping.
    bool receiveMore(int client, std::string& data) {
        if (!waitForClient(client, std::nullopt)) return false;
        char buffer[16 * 1024];
        const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(got));
        return true;
    }

    // True when the wait ran its full length with the client still there.
    bool waitWhileConnected(int client, std::optional<std::chrono::milliseconds> duration) {
        return !waitForClient(client, duration) && !stopping();
    }

    // True when the client has something to read (data or its goodbye) before the wait ends.
    bool waitForClient(int client, std::optional<std::chrono::milliseconds> duration) {
        pollfd fds[] = {{client, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        const int timeout = duration ? static_cast<int>(duration->count()) : -1;
        if (poll(fds, 2, timeout) <= 0 || fds[1].revents != 0) return false;
        return fds[0].revents != 0;
    }

    bool stopping() const {
        pollfd fd{stopPipe_[0], POLLIN, 0};
        return poll(&fd, 1, 0) > 0;
    }

    static bool sendAll(int client, std::string_view data) {
        while (!data.empty()) {
            const ssize_t sent = send(client, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, ScriptedReply> replies_;
    std::vector<ReceivedRequest> received_;
    std::thread thread_;
};

}  // namespace platform::test
