#include "tests/engine/window/virtual_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/window/window_host.h"

namespace engine::testing {
namespace {

class VirtualDisplay {
public:
    VirtualDisplay() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed
        if (windowAvailable()) return;
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        std::string xvfb;
        for (const char* c : candidates)
            if (std::filesystem::exists(c)) xvfb = c;
        if (xvfb.empty()) {
            problem_ = "Xvfb is not installed (apt-get install xvfb) and no display is reachable";
            return;
        }
        for (int display = 90 + getpid() % 50; display < 250 && server_ <= 0; ++display) {
            std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
            if (std::filesystem::exists(lock)) continue;
            std::string name = ":" + std::to_string(display);
            const pid_t parent = getpid();
            server_ = fork();
            if (server_ == 0) {
                // The server ends with the test program however that ends (an abort skips the
                // destructor below), and holds none of its output, which CTest waits on.
                prctl(PR_SET_PDEATHSIG, SIGTERM);
                if (getppid() != parent) _exit(0);
                const int quiet = open("/dev/null", O_RDWR);
                if (quiet >= 0) {
                    dup2(quiet, STDIN_FILENO);
                    dup2(quiet, STDOUT_FILENO);
                    dup2(quiet, STDERR_FILENO);
                }
                execl(xvfb.c_str(), xvfb.c_str(), name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                _exit(127);
            }
            setenv("DISPLAY", name.c_str(), 1);
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
            for (int wait = 0; wait < 100 && !std::filesystem::exists(socket); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            int status = 0;
            if (waitpid(server_, &status, WNOHANG) == server_) server_ = 0;  // it died: try the next
        }
        if (!windowAvailable()) problem_ = "Xvfb started but SDL cannot open its display";
    }
    ~VirtualDisplay() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    std::string problem_;
    pid_t server_ = 0;
};

}  // namespace

VirtualDisplay& display() {
    static VirtualDisplay display;
    return display;
}

const std::string& virtualDisplayProblem() { return display().problem_; }

int virtualDisplayServer() { return static_cast<int>(display().server_); }

}  // namespace engine::testing

// Mesa's drivers are unloaded when a window closes; what they keep for the process then shows
// as leaks with no symbols to suppress by. Leak checking of our own code runs in the headless
// test programs.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
