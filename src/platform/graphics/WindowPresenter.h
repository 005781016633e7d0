#pragma once

#include <string>

#include "platform/graphics/BitmapData.h"
#include "platform/graphics/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Shows finished frames in an SDL window, letterboxed, one output pixel per frame pixel. Where
// OpenGL runs on real hardware the frame goes through a streaming texture; where GL is only a
// software rasterizer (llvmpipe and the like under a virtual X server), texturing costs several
// times more CPU than copying the frame into the window's own surface, so that is done instead.
class WindowPresenter {
public:
    // SoftwareRenderer is SDL's own software renderer, kept for comparing the costs.
    enum class Path { Accelerated, SoftwareRenderer, WindowSurface };
    // Cheapest: the accelerated renderer unless its GL is a software rasterizer.
    enum class Choice { Cheapest, Accelerated, SoftwareRenderer, WindowSurface };

    WindowPresenter() = default;
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // False with the reason in error() when the window cannot be drawn into.
    bool open(SDL_Window* window, Choice choice = Choice::Cheapest);
    // Lets go of the renderer, before the window goes.
    void close();
    Path path() const { return path_; }
    // What draws: the GL renderer's name or "window surface".
    const std::string& description() const { return description_; }
    const std::string& error() const { return error_; }

    // The window's drawable size in pixels (high-DPI aware).
    void outputSize(int& width, int& height) const;
    // Shows a frame at its place, the rest of the output black.
    bool present(const BitmapData& frame, const Letterbox& place);
    // What was last presented, the whole output; false with error() when it cannot be read.
    bool readBack(BitmapData& into);

    // Whether a GL_RENDERER string names a software rasterizer.
    static bool isSoftwareRasterizer(const std::string& glRenderer);

private:
    bool openRenderer(Path path);
    bool presentThroughTexture(const BitmapData& frame, const Letterbox& place);
    bool presentIntoSurface(const BitmapData& frame, const Letterbox& place);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    Path path_ = Path::WindowSurface;
    std::string description_;
    std::string error_;
};

}  // namespace platform
