/*
 * Puts finished frames on an SDL window by one of two routes: a streaming texture drawn by an SDL
 * renderer, or a direct copy into the window's surface. Opening picks the route, and from then on
 * the presence of a renderer decides how presenting, measuring and reading back work. A window
 * must be opened before frames are presented, and opening again first drops the previous renderer
 * and texture. Failures return false and leave SDL's message as the error.
 */
#include "platform/graphics/WindowPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// The GL_RENDERER string of the current GL context; empty when there is none.
std::string currentGlRenderer() {
    // GL can only be asked through a current context, so this is called right after SDL has
    // created a renderer. The function is looked up at run time, which spares linking against GL.
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// The parts of the output around the frame.
std::array<SDL_Rect, 4> barsAround(const Letterbox& place, int outputWidth, int outputHeight) {
    // The top and bottom bars span the full width and the side bars only the frame's height, so
    // they don't overlap. An 800 by 600 frame at (100, 0) in a 1000 by 600 output gives side bars
    // 100 wide and two bars of zero height, which the caller skips.
    int below = place.y + place.height, right = place.x + place.width;
    return {{{0, 0, outputWidth, place.y},
             {0, below, outputWidth, outputHeight - below},
             {0, place.y, place.x, place.height},
             {right, place.y, outputWidth - right, place.height}}};
}

// The frame's pixels (cairo's xRGB, as SDL's ARGB8888 with the alpha byte ignored) copied into a
// surface's pixels: row by row where the layout is the same, converted otherwise.
void copyFrame(const BitmapData& frame, int width, int height, Uint32 format, Uint8* target,
               int pitch) {
    // These two formats differ only in whether the top byte means alpha, so the bytes can be
    // copied as they are.
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        const Uint8* source = frame.data();
        for (int row = 0; row < height; ++row) {
            // Copies only the visible width, as stride and pitch may differ and may include
            // padding. The offsets are widened before multiplying so that they don't overflow an
            // int.
            std::memcpy(target + std::ptrdiff_t(row) * pitch,
                        source + std::ptrdiff_t(row) * frame.stride(), std::size_t(width) * 4);
        }
        return;
    }
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, frame.data(), frame.stride(), format,
                      target, pitch);
}

// The window's surface straight from the video driver (X11's shared memory), not through a GL
// texture, which SDL may otherwise pick and which is what costs with a software GL.
void useNativeFramebuffer() {
    // SDL reads the hint when it creates the window's framebuffer, so it has to be set before the
    // surface or the software renderer is asked for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

WindowPresenter::~WindowPresenter() {
    close();
}

bool WindowPresenter::isSoftwareRasterizer(const std::string& glRenderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (glRenderer.find(name) != std::string::npos) return true;
    }
    return false;
}

bool WindowPresenter::open(SDL_Window* window, Choice choice) {
    window_ = window;
    close();
    if (choice == Choice::SoftwareRenderer) return openRenderer(Path::SoftwareRenderer);
    if (choice != Choice::WindowSurface && openRenderer(Path::Accelerated)) {
        // An empty name, as with a renderer that isn't GL, counts as hardware and is kept. An
        // explicit Accelerated choice is kept even on a software rasterizer; if no accelerated
        // renderer can be created, it falls through to the window surface as Cheapest does.
        if (choice == Choice::Accelerated || !isSoftwareRasterizer(currentGlRenderer())) {
            return true;
        }
        // SDL doesn't allow a window surface alongside a renderer on the same window, so the
        // rejected one goes first.
        close();
    }
    path_ = Path::WindowSurface;
    description_ = "window surface";
    useNativeFramebuffer();
    // Fetched here only to learn whether it works; presenting asks for it again each time.
    if (!SDL_GetWindowSurface(window_)) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

bool WindowPresenter::openRenderer(Path path) {
    if (path == Path::SoftwareRenderer) useNativeFramebuffer();
    Uint32 flags = path == Path::Accelerated ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE;
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) {
        error_ = SDL_GetError();
        return false;
    }
    path_ = path;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // The name is read while the new renderer's context is current, giving a description such as
    // "opengl (llvmpipe)".
    std::string gl = path == Path::Accelerated ? currentGlRenderer() : "";
    description_ = std::string(info.name ? info.name : "?") + (gl.empty() ? "" : " (" + gl + ")");
    return true;
}

void WindowPresenter::close() {
    // The texture goes before its renderer, because destroying a renderer also frees its textures
    // and would leave this pointer dangling.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    textureWidth_ = textureHeight_ = 0;
}

void WindowPresenter::outputSize(int& width, int& height) const {
    width = height = 0;
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    } else if (window_) {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    }
}

bool WindowPresenter::present(const BitmapData& frame, const Letterbox& place) {
    return renderer_ ? presentThroughTexture(frame, place) : presentIntoSurface(frame, place);
}

bool WindowPresenter::presentThroughTexture(const BitmapData& frame, const Letterbox& place) {
    // The texture is kept between frames and made anew only when the frame's size changes.
    if (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, frame.width(), frame.height());
        if (!texture_) {
            error_ = SDL_GetError();
            // With no texture and zero sizes, the next present tries to create it again.
            textureWidth_ = textureHeight_ = 0;
            return false;
        }
        textureWidth_ = frame.width();
        textureHeight_ = frame.height();
    }
    SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.stride());
    // The whole texture is stretched to this rectangle if the sizes differ, whereas the surface
    // route crops.
    SDL_Rect dest{place.x, place.y, place.width, place.height};
    // The back buffer's contents aren't kept after a present, so the whole output is cleared each
    // time, which also blackens the bars.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
    return true;
}

bool WindowPresenter::presentIntoSurface(const BitmapData& frame, const Letterbox& place) {
    // The surface is made anew by SDL after a resize.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        error_ = SDL_GetError();
        return false;
    }
    Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    for (const SDL_Rect& bar : barsAround(place, surface->w, surface->h)) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
    // Crops the frame to what fits right of and below its place: a 1280 wide frame at x 100 in an
    // 800 wide surface copies 700 pixels per row. A result of zero or less copies nothing.
    int width = std::min(frame.width(), surface->w - place.x);
    int height = std::min(frame.height(), surface->h - place.y);
    if (width > 0 && height > 0) {
        SDL_LockSurface(surface);
        auto* target = static_cast<Uint8*>(surface->pixels) +
                       std::ptrdiff_t(place.y) * surface->pitch +
                       std::ptrdiff_t(place.x) * surface->format->BytesPerPixel;
        copyFrame(frame, width, height, surface->format->format, target, surface->pitch);
        SDL_UnlockSurface(surface);
    }
    // Until this call the bars and the copied pixels are only in memory, not on screen.
    if (SDL_UpdateWindowSurface(window_) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    return true;
}

bool WindowPresenter::readBack(BitmapData& into) {
    int result = 0;
    if (renderer_) {
        // The null rectangle means the whole output, so the bitmap must be at least that large
        // here. The surface route below limits itself to the smaller of the two sizes.
        result = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, into.data(),
                                      into.stride());
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        SDL_LockSurface(surface);
        result = SDL_ConvertPixels(std::min(surface->w, into.width()),
                                   std::min(surface->h, into.height()), surface->format->format,
                                   surface->pixels, surface->pitch, SDL_PIXELFORMAT_ARGB8888,
                                   into.data(), into.stride());
        SDL_UnlockSurface(surface);
    } else {
        result = -1;
    }
    if (result != 0) {
        error_ = SDL_GetError();
        return false;
    }
    // The pixels were written straight through data(), so the bitmap has to be told that they
    // changed.
    into.markDirty();
    return true;
}

}  // namespace platform
