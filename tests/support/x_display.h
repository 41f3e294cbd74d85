// A virtual X display for tests of the real window, and a hand on it that moves the pointer and
// presses its buttons as a person would: the X server's test extension makes real pointer events,
// which reach the game through its window system exactly as a mouse's do.
//
// The display is a private Xvfb server the test starts (and stops); the X libraries are opened
// at run time, so a machine without them (or without Xvfb) skips these tests instead of failing
// to build. Usage:
//   VirtualDisplay x(1280, 1024);   if (!x.ok()) GTEST_SKIP() << x.why();
//   setenv("DISPLAY", x.name().c_str(), 1);   ... start the game ...
//   auto w = x.find_window(390, 844);   x.click(w->x + 10, w->y + 20);
#pragma once

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

class VirtualDisplay {
  public:
    /// A window on the screen: its top left corner and its size, in screen pixels.
    struct Placed {
        unsigned long id = 0;
        int x = 0, y = 0;
        int width = 0, height = 0;
    };

    VirtualDisplay(int width, int height) {
        if (!load_libraries()) return;
        start_server(width, height);
    }
    ~VirtualDisplay() {
        if (display_) close_display_(display_);
        if (server_ > 0) {
            kill(server_, SIGTERM);
            int status = 0;
            waitpid(server_, &status, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& why() const { return why_; }
    /// The display's name for DISPLAY (":N").
    const std::string& name() const { return name_; }

    /// The top-level window of the given size, once it is made (waits up to `seconds`).
    std::optional<Placed> find_window(int width, int height, double seconds = 30.0) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            unsigned long root = root_(display_), parent = 0, back = 0;
            unsigned long* children = nullptr;
            unsigned count = 0;
            if (query_tree_(display_, root, &back, &parent, &children, &count)) {
                for (unsigned i = 0; i < count; ++i) {
                    Placed p;
                    if (geometry(children[i], p) && p.width == width && p.height == height) {
                        free_(children);
                        return p;
                    }
                }
                if (children) free_(children);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

    void move(int x, int y) {
        motion_(display_, -1, x, y, 0);
        flush_(display_);
    }
    void button(bool down) {
        button_(display_, 1, down ? 1 : 0, 0);
        flush_(display_);
    }
    /// A click: down, a moment, up.
    void click(int x, int y) {
        move(x, y);
        pause(0.05);
        button(true);
        pause(0.12);
        button(false);
    }
    /// A drag with the primary button, in small moves over about half a second.
    void drag(int x0, int y0, int x1, int y1) {
        move(x0, y0);
        pause(0.05);
        button(true);
        constexpr int kSteps = 12;
        for (int i = 1; i <= kSteps; ++i) {
            pause(0.04);
            move(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps);
        }
        pause(0.15);
        button(false);
    }
    /// Resizes a window as a window manager would let the player.
    void resize(const Placed& w, int width, int height) {
        resize_(display_, w.id, unsigned(width), unsigned(height));
        flush_(display_);
    }
    static void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

  private:
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using Flush = int (*)(void*);
    using Root = unsigned long (*)(void*);
    using QueryTree = int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned*);
    using Geometry = int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*, unsigned*, unsigned*,
                             unsigned*);
    using Free = int (*)(void*);
    using Resize = int (*)(void*, unsigned long, unsigned, unsigned);
    using Motion = int (*)(void*, int, int, int, unsigned long);
    using Button = int (*)(void*, unsigned, int, unsigned long);

    template <typename F>
    bool find(void* lib, const char* name, F& out) {
        out = reinterpret_cast<F>(dlsym(lib, name));
        if (!out) why_ = std::string("the X libraries lack ") + name;
        return out != nullptr;
    }

    bool load_libraries() {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst) {
            why_ = "the X libraries (libX11, libXtst) are not installed";
            return false;
        }
        return find(x11, "XOpenDisplay", open_display_) && find(x11, "XCloseDisplay", close_display_) &&
               find(x11, "XFlush", flush_) && find(x11, "XDefaultRootWindow", root_) &&
               find(x11, "XQueryTree", query_tree_) && find(x11, "XGetGeometry", geometry_) &&
               find(x11, "XFree", free_) && find(x11, "XResizeWindow", resize_) &&
               find(xtst, "XTestFakeMotionEvent", motion_) &&
               find(xtst, "XTestFakeButtonEvent", button_);
    }

    void start_server(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 1 /* O_WRONLY */, 0);
        int rc = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            server_ = -1;
            close(fds[0]);
            why_ = "Xvfb is not installed";
            return;
        }
        // The server writes its display number once it takes connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            why_ = "Xvfb did not start";
            return;
        }
        name_ = ":" + number;
        display_ = open_display_(name_.c_str());
        if (!display_) why_ = "cannot connect to Xvfb on " + name_;
    }

    bool geometry(unsigned long window, Placed& p) {
        unsigned long root = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        if (!geometry_(display_, window, &root, &p.x, &p.y, &w, &h, &border, &depth)) return false;
        p.id = window;
        p.width = int(w);
        p.height = int(h);
        return true;
    }

    OpenDisplay open_display_ = nullptr;
    CloseDisplay close_display_ = nullptr;
    Flush flush_ = nullptr;
    Root root_ = nullptr;
    QueryTree query_tree_ = nullptr;
    Geometry geometry_ = nullptr;
    Free free_ = nullptr;
    Resize resize_ = nullptr;
    Motion motion_ = nullptr;
    Button button_ = nullptr;
    pid_t server_ = -1;
    void* display_ = nullptr;
    std::string name_;
    std::string why_;
};

}  // namespace testing_support
