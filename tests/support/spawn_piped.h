// Starts a program with its standard output into a pipe, for tests that read or kill a child
// process (the peers on loopback, the program under the kill test).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace brimwell::testing {

// The C argument list of `args`, ending in a null; it points into `args`.
inline std::vector<char*> argv_of(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Starts `args` (args[0] a full path) with its output into a pipe whose read end goes to `out`;
// its errors go to /dev/null when `quiet_errors`. The child's pid, or -1 when it cannot start
// (`out` is then -1 or the pipe's read end, which the caller closes as usual).
inline pid_t spawn_piped(std::vector<std::string> args, int& out, bool quiet_errors = false) {
    out = -1;
    int ends[2];
    if (pipe(ends) != 0) return -1;
    std::vector<char*> argv = argv_of(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    if (quiet_errors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    out = ends[0];
    return pid;
}

}  // namespace brimwell::testing
