/*
 * Starts a separate backend through the project's shell script, on a free local port and with its
 * state in a scratch folder, and stops it on request or on destruction. The settings written for
 * the game are the given ones with both server addresses replaced.
 */
#include "support/PrivateBackend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Binding to port 0 lets the system choose a free port, which getsockname then reads back. Returns
// 0 on failure.
int freeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(probe);
    return port;
}

}  // namespace

PrivateBackend::PrivateBackend(const std::string& sourceDir, nlohmann::json settings)
    : script_(sourceDir + "/scripts/backend.sh") {
    const int port = freeLoopbackPort();
    // Leaves running_ false, so stop() has nothing to do.
    if (port == 0 || folder_.path().empty()) return;
    const std::string root = "http://127.0.0.1:" + std::to_string(port) + "/1/";
    settings["production"]["parseRoot"] = root;
    settings["development"]["parseRoot"] = root;
    std::ofstream(settingsFile()) << settings.dump(2);
    running_ =
        runScript("start --port " + std::to_string(port) + " --dir " + folder_.file("state"));
}

PrivateBackend::~PrivateBackend() {
    stop();
}

bool PrivateBackend::stop() {
    if (!running_) return true;
    // If the script fails, running_ stays true and the destructor tries once more.
    running_ = !runScript("stop --dir " + folder_.file("state"));
    return !running_;
}

bool PrivateBackend::runScript(const std::string& arguments) {
    const std::string command =
        "'" + script_ + "' " + arguments + " >'" + folder_.file("script.log") + "' 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string PrivateBackend::scriptOutput() const {
    std::ifstream in(folder_.file("script.log"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
