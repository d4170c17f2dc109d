/*
 * Implements the graphics device on SDL_Renderer, drawing into a window or, with the software
 * renderer, into a surface. CreateDevice builds the renderer, then sets the logical size and
 * blending, applies the screen mode, chooses pacing and uploads textures; Reset redoes these steps
 * on the existing renderer. Each texture keeps its Image, so its SDL handle can be dropped and
 * rebuilt from the pixels when the renderer is replaced or reports a reset. Window events arrive
 * through SdlWindowListener and feed the DeviceLossTracker, whose status gates Reset and Present.
 * Sprite quads are drawn as indexed triangles built in buffers that are reused between calls.
 */
#include "SdlGraphics.h"

#include <SDL.h>
#include <utility>

#include <algorithm>

namespace platform {

namespace {

bool IsCandidateFormat(ColorFormat format) {
    return format == ColorFormat::X8R8G8B8 || format == ColorFormat::R5G6B5;
}

// ARGB with alpha in the top byte. Example: 0x80FF0000 gives r 255, g 0, b 0, a 128; each cast
// keeps only the low 8 bits.
SDL_Color ToSdlColor(uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                     static_cast<Uint8>(argb >> 24)};
}

} // namespace

// With a null window the listener is not set, and MakeRenderer later returns null.
SdlGraphics::SdlGraphics(SdlWindow* window) : window_(window) {
    if (window_ != nullptr) {
        window_->SetListener(this);
    }
}

SdlGraphics::SdlGraphics(SDL_Surface* surface) : surface_(surface) {}

// The renderer is destroyed before the listener is unhooked.
SdlGraphics::~SdlGraphics() {
    ReleaseDevice();
    if (window_ != nullptr) {
        window_->SetListener(nullptr);
    }
}

// True with a surface, or once SDL video is initialised; the hardware flag is not looked at.
bool SdlGraphics::ReadCaps(bool /*hardware*/) {
    return surface_ != nullptr || SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool SdlGraphics::CurrentDisplayFormat(ColorFormat& out) {
    out = ColorFormat::X8R8G8B8;
    return true;
}

bool SdlGraphics::CheckDeviceType(ColorFormat display, ColorFormat backBuffer, bool /*windowed*/) {
    return IsCandidateFormat(display) && IsCandidateFormat(backBuffer);
}

bool SdlGraphics::CheckDepthStencil(ColorFormat adapter, ColorFormat renderTarget, ColorFormat depth) {
    return IsCandidateFormat(adapter) && IsCandidateFormat(renderTarget) && depth == ColorFormat::D24S8;
}

std::vector<DisplayMode> SdlGraphics::DisplayModes(ColorFormat format) {
    std::vector<DisplayMode> modes;
    if (!IsCandidateFormat(format) || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return modes;
    }
    // Sizes are taken from the display the window is on, or display 0.
    int display = DisplayIndex();
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(display, i, &mode) != 0) {
            continue;
        }
        // SDL lists a size once per refresh rate and pixel format; the game wants sizes.
        auto same = [&](const DisplayMode& m) { return m.width == mode.w && m.height == mode.h; };
        if (std::none_of(modes.begin(), modes.end(), same)) {
            modes.push_back(DisplayMode{mode.w, mode.h});
        }
    }
    return modes;
}

// Any old renderer is destroyed first, but the texture objects stay and are uploaded to the new
// one. The renderer must exist before it is configured or textures are uploaded. The tracker reset
// clears any loss recorded earlier.
GfxResult SdlGraphics::CreateDevice(const PresentParams& params, bool /*hardwareVertexProcessing*/) {
    ReleaseDevice();
    renderer_ = MakeRenderer(params);
    if (renderer_ == nullptr) {
        return GfxResult::Failed;
    }
    ConfigureRenderer();
    ApplyScreenMode(params.windowed);
    ChoosePacing(params);
    UploadAll();
    tracker_.OnReset();
    texturesLost_ = false;
    return GfxResult::Ok;
}

SDL_Renderer* SdlGraphics::MakeRenderer(const PresentParams& params) {
    if (surface_ != nullptr) {
        return SDL_CreateSoftwareRenderer(surface_);
    }
    if (window_ == nullptr || window_->Handle() == nullptr) {
        return nullptr;
    }
    // Vsync is requested unless the caller asked for immediate presents.
    return MakeWindowRenderer(window_->Handle(), !params.presentImmediate);
}

SDL_Renderer* SdlGraphics::MakeWindowRenderer(SDL_Window* window, bool vsync) {
    // A render-driver hint (ours or the user's) turns batching off unless this is set too.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer == nullptr) {
        // If no accelerated renderer with these flags can be made, the software one is tried; the
        // result can still be null.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    return renderer;
}

void SdlGraphics::ConfigureRenderer() {
    SDL_RenderSetLogicalSize(renderer_, kPictureWidth, kPictureHeight);
    SetRenderStates();
}

void SdlGraphics::ApplyScreenMode(bool windowed) {
    if (window_ != nullptr) {
        window_->SetFullScreen(!windowed, 0, 0);
    }
}

void SdlGraphics::ChoosePacing(const PresentParams& params) {
    // Drawing into a surface is never paced.
    paced_ = surface_ == nullptr && !params.presentImmediate;
    SDL_RendererInfo info;
    bool vsync = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Vsync is trusted only if the renderer really got it and the display runs at about 60 Hz.
    pacer_.SetTrustVsync(vsync && DisplayRunsAt60Hz());
}

bool SdlGraphics::DisplayRunsAt60Hz() const {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(DisplayIndex(), &mode) != 0) {
        return false;
    }
    // SDL rounds 59.94 Hz down to 59.
    return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}

int SdlGraphics::DisplayIndex() const {
    if (window_ == nullptr || window_->Handle() == nullptr) {
        return 0;
    }
    // SDL returns a negative index on error, and max turns that into display 0.
    return std::max(0, SDL_GetWindowDisplayIndex(window_->Handle()));
}

// Texture handles belong to the renderer and are destroyed before it. The SdlTexture objects and
// their images are kept for a later upload.
void SdlGraphics::ReleaseDevice() {
    if (renderer_ == nullptr) {
        return;
    }
    DropTextureHandles();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

GfxResult SdlGraphics::Reset(const PresentParams& params) {
    if (renderer_ == nullptr) {
        return GfxResult::Failed;
    }
    // While minimized, the device is reported lost and nothing changes; the caller tries again
    // later.
    if (tracker_.Minimized()) {
        return GfxResult::DeviceLost;
    }
    ApplyScreenMode(params.windowed);
    // Textures are rebuilt only after a RenderReset event has marked them lost.
    if (texturesLost_) {
        DropTextureHandles();
        UploadAll();
        texturesLost_ = false;
    }
    ConfigureRenderer();
    ChoosePacing(params);
    tracker_.OnReset();
    return GfxResult::Ok;
}

GfxResult SdlGraphics::TestCooperativeLevel() {
    return renderer_ == nullptr ? GfxResult::Failed : tracker_.Status();
}

GfxResult SdlGraphics::SetViewport(int /*x*/, int /*y*/, int width, int height) {
    // The picture is always the logical 1024 x 768 scaled to the window, so a back-buffer
    // viewport has nothing left to set.
    if (renderer_ == nullptr || width <= 0 || height <= 0) {
        return GfxResult::Failed;
    }
    return GfxResult::Ok;
}

void SdlGraphics::SetRenderStates() {
    if (renderer_ != nullptr) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

void SdlGraphics::Clear(uint32_t argb) {
    if (renderer_ == nullptr) {
        return;
    }
    SDL_Color c = ToSdlColor(argb);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

GfxResult SdlGraphics::Present() {
    if (renderer_ == nullptr) {
        return GfxResult::Failed;
    }
    // Nothing is presented while the tracker reports a loss.
    if (tracker_.Status() != GfxResult::Ok) {
        return GfxResult::DeviceLost;
    }
    SDL_RenderPresent(renderer_);
    if (paced_) {
        // After presenting, the pacer holds the loop until its next tick.
        pacer_.WaitForTick();
    }
    return GfxResult::Ok;
}

// The pixel count must equal width × height; a 4 × 2 image needs 8 pixels. The texture stays owned
// here until ReleaseTexture, and on failure the image is discarded and null returned.
Texture* SdlGraphics::CreateTexture(Image image) {
    bool sized = image.width > 0 && image.height > 0 &&
                 image.pixels.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    if (renderer_ == nullptr || !sized) {
        return nullptr;
    }
    auto texture = std::make_unique<SdlTexture>();
    texture->image = std::move(image);
    if (!Upload(*texture)) {
        return nullptr;
    }
    textures_.push_back(std::move(texture));
    return textures_.back().get();
}

bool SdlGraphics::Upload(SdlTexture& texture) {
    const Image& image = texture.image;
    SDL_Texture* handle = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                            image.width, image.height);
    if (handle == nullptr) {
        return false;
    }
    // The pitch is width × 4 bytes, one 32-bit ARGB pixel per entry.
    if (SDL_UpdateTexture(handle, nullptr, image.pixels.data(), image.width * 4) != 0) {
        SDL_DestroyTexture(handle);
        return false;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    texture.handle = handle;
    return true;
}

void SdlGraphics::DropTextureHandles() {
    for (auto& texture : textures_) {
        if (texture->handle != nullptr) {
            SDL_DestroyTexture(texture->handle);
            texture->handle = nullptr;
        }
    }
}

// A failed upload leaves the handle null, and DrawQuads then skips that texture.
void SdlGraphics::UploadAll() {
    for (auto& texture : textures_) {
        if (texture->handle == nullptr) {
            Upload(*texture);
        }
    }
}

// Pointers this object does not own are ignored. After the erase, the caller's pointer no longer
// points at a live texture.
void SdlGraphics::ReleaseTexture(Texture* texture) {
    auto same = [texture](const std::unique_ptr<SdlTexture>& t) { return t.get() == texture; };
    auto it = std::find_if(textures_.begin(), textures_.end(), same);
    if (it == textures_.end()) {
        return;
    }
    if ((*it)->handle != nullptr) {
        SDL_DestroyTexture((*it)->handle);
    }
    textures_.erase(it);
}

// A null texture draws the quads as colored, untextured triangles.
void SdlGraphics::DrawQuads(const Texture* texture, const SpriteQuad* quads, size_t count) {
    if (renderer_ == nullptr || count == 0) {
        return;
    }
    SDL_Texture* handle = nullptr;
    if (texture != nullptr) {
        handle = static_cast<const SdlTexture*>(texture)->handle;
        if (handle == nullptr) {
            return; // lost with the device; drawn again once it is reset
        }
    }
    FillGeometry(quads, count, texture != nullptr);
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, handle, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    // Counted even when every quad was clipped away and nothing was rendered.
    ++drawCalls_;
}

// `q` counts the quads kept, packed at the front. Example: of 3 quads with the middle one clipped
// away, q ends at 2, giving 8 vertices and 12 indices; the second kept quad uses base 4.
void SdlGraphics::FillGeometry(const SpriteQuad* quads, size_t count, bool textured) {
    vertices_.resize(count * 4);
    indices_.resize(count * 6);
    size_t q = 0;
    for (size_t i = 0; i < count; ++i) {
        SpriteQuad quad = quads[i];
        if (textured && !ClipQuadToTexture(quad)) {
            continue; // nothing of its source lies inside the texture
        }
        SDL_Color color = ToSdlColor(quad.color);
        for (size_t corner = 0; corner < 4; ++corner) {
            const Vec2& p = quad.pos[corner];
            const Vec2& uv = quad.uv[corner];
            vertices_[q * 4 + corner] = SDL_Vertex{{p.x, p.y}, color, {uv.x, uv.y}};
        }
        // Corners run clockwise from the top left: two triangles sharing the diagonal 0-2.
        int base = static_cast<int>(q * 4);
        int* index = &indices_[q * 6];
        index[0] = base;
        index[1] = base + 1;
        index[2] = base + 2;
        index[3] = base;
        index[4] = base + 2;
        index[5] = base + 3;
        ++q;
    }
    // Shrunk to the kept quads, so any trailing slots left from dropped quads are not drawn.
    vertices_.resize(q * 4);
    indices_.resize(q * 6);
}

// The tracker sees every event. A RenderReset marks textures for rebuilding at the next Reset.
void SdlGraphics::OnWindowEvent(const WindowEvent& event) {
    tracker_.OnWindowEvent(event);
    if (event.type == WindowEventType::RenderReset) {
        texturesLost_ = true;
    }
}

} // namespace platform
