// A test peer run as a program of its own (the SMTP relay, the ad service): started with its
// output on a pipe, its first line read as its greeting, stopped with SIGTERM when the test
// ends. Also a temporary folder for what a peer writes.
#pragma once

#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/spawn_piped.h"

extern char** environ;

namespace brimwell::testing {

class PeerProcess {
  public:
    PeerProcess() = default;
    ~PeerProcess() { stop(); }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // Starts `args` (args[0] a full path) and returns the first line it prints, without its
    // newline; "" when it printed none within `wait_ms` or ended first.
    std::string start(std::vector<std::string> args, int wait_ms = 20'000) {
        pid_ = spawn_piped(args, out_);
        if (pid_ <= 0) {
            pid_ = -1;
            throw std::runtime_error("cannot start " + args[0]);
        }
        std::string line;
        for (int waited = 0; waited < wait_ms && line.find('\n') == std::string::npos;
             waited += 100) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char buf[64];
                const ssize_t n = read(out_, buf, sizeof buf);
                if (n <= 0) break;
                line.append(buf, static_cast<std::size_t>(n));
            }
        }
        const auto end = line.find('\n');
        return end == std::string::npos ? "" : line.substr(0, end);
    }

    // SIGTERM, and waits for the peer's end.
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (out_ >= 0) close(out_);
        out_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

}  // namespace brimwell::testing
