#pragma once
// The graphics device over SDL_Renderer: the 1024 x 768 picture scaled to the window with its
// aspect kept, sprites as triangles, presents paced to 60 frames a second.
#include <SDL_render.h>
#include <SDL_surface.h>

#include <memory>
#include <vector>

#include "DeviceLossTracker.h"
#include "FramePacer.h"
#include "Graphics.h"
#include "SdlTexture.h"
#include "SdlWindow.h"
#include "SdlWindowListener.h"

namespace platform {

class SdlGraphics : public GraphicsDevice, public SdlWindowListener {
  public:
    static constexpr int kPictureWidth = 1024;
    static constexpr int kPictureHeight = 768;

    // Draws into the window (registers itself as its listener).
    explicit SdlGraphics(SdlWindow* window);
    // Draws into a surface with SDL's software renderer, unpaced: benchmarks and tests.
    explicit SdlGraphics(SDL_Surface* surface);
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    bool ReadCaps(bool hardware) override;
    bool CurrentDisplayFormat(ColorFormat& out) override;
    bool CheckDeviceType(ColorFormat display, ColorFormat backBuffer, bool windowed) override;
    bool CheckDepthStencil(ColorFormat adapter, ColorFormat renderTarget, ColorFormat depth) override;
    std::vector<DisplayMode> DisplayModes(ColorFormat format) override;

    GfxResult CreateDevice(const PresentParams& params, bool hardwareVertexProcessing) override;
    void ReleaseDevice() override;
    bool HasDevice() const override { return renderer_ != nullptr; }
    GfxResult Reset(const PresentParams& params) override;
    GfxResult TestCooperativeLevel() override;
    GfxResult SetViewport(int x, int y, int width, int height) override;
    void SetRenderStates() override;
    void Clear(uint32_t argb) override;
    bool BeginScene() override { return renderer_ != nullptr; }
    void EndScene() override {}
    GfxResult Present() override;

    Texture* CreateTexture(Image image) override;
    void ReleaseTexture(Texture* texture) override;
    void DrawQuads(const Texture* texture, const SpriteQuad* quads, size_t count) override;
    uint64_t DrawCallCount() const override { return drawCalls_; }

    void OnWindowEvent(const WindowEvent& event) override;
    void OnWindowDestroying() override { ReleaseDevice(); }

    SDL_Renderer* Renderer() const { return renderer_; }
    bool Paced() const { return paced_; }
    bool TrustsVsync() const { return pacer_.TrustsVsync(); }

  private:
    SDL_Renderer* MakeRenderer(const PresentParams& params);
    SDL_Renderer* MakeWindowRenderer(SDL_Window* window, bool vsync);
    void ConfigureRenderer();
    void ApplyScreenMode(bool windowed);
    void ChoosePacing(const PresentParams& params);
    bool DisplayRunsAt60Hz() const;
    int DisplayIndex() const;
    bool Upload(SdlTexture& texture);
    void DropTextureHandles();
    void UploadAll();
    // The quads as vertices and indices; textured quads cut to their texture, empty ones left out.
    void FillGeometry(const SpriteQuad* quads, size_t count, bool textured);

    SdlWindow* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<std::unique_ptr<SdlTexture>> textures_;
    DeviceLossTracker tracker_;
    bool texturesLost_ = false;
    FramePacer pacer_;
    bool paced_ = false;
    std::vector<SDL_Vertex> vertices_; // kept between calls: no allocation per frame
    std::vector<int> indices_;
    uint64_t drawCalls_ = 0;
};

} // namespace platform
