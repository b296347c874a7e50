#include "platform/engine/services.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/log/log.h"

extern char** environ;

namespace brimwell {

bool DesktopServices::open_url(const std::string& url) {
    // The address goes to xdg-open as one argument; no shell ever sees it.
    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::write("Error cannot open " + url + ": xdg-open is not available");
        return false;
    }
    // Reap it in the background: xdg-open hands the address off and returns.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void DesktopServices::keep_screen_awake(bool on) {
    if (on) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace brimwell
