// The least a program of the game's kind does before its first picture: open an OpenGL window
// the way the game does (SDL2, a 3.3 core context, offscreen when there is no display), clear it
// once, show it and read its pixels back. The start-up benchmark measures the game against it.
// With --frames N it then clears and shows the window N times more, waiting for the GL each time,
// and prints the median frame's processor time (its GL's threads included) and wall time as
// `bare frame CPU_MS WALL_MS`:
// the least a frame can cost, which the render benchmark measures the loading screen against.
//
//   bare_window [--size WxH] [--window] [--frames N]
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <vector>

#include "../bench_figures.h"

namespace {

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

using bench::median;

/// Prints the medians of `frames` clear-and-swap frames: processor and wall milliseconds.
void print_frames(SDL_Window* window, int frames) {
    std::vector<double> cpu, wall;
    for (int i = 0; i < frames; ++i) {
        const double c0 = cpu_ms();
        auto t0 = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(cpu_ms() - c0);
    }
    std::printf("bare frame %.4f %.4f\n", median(cpu), median(wall));
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1280, height = 720;
    bool offscreen = true;
    int frames = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2)
            ++i;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc && std::sscanf(argv[i + 1], "%d", &frames) == 1)
            ++i;
        else if (!std::strcmp(argv[i], "--window"))
            offscreen = false;
        else {
            std::fprintf(stderr, "usage: bare_window [--size WxH] [--window] [--frames N]\n");
            return 2;
        }
    }
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: cannot start the video system: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : 0);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_window: no OpenGL context: %s\n", SDL_GetError());
        return 1;
    }
    glViewport(0, 0, width, height);
    glClearColor(0.36f, 0.62f, 0.3f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (frames > 0) print_frames(window, frames);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return pixels[0] == 0 && pixels[1] == 0 ? 1 : 0;
}
