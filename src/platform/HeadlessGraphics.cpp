/*
 * Answers the device-settings queries shared by the software and null backends: a desktop of
 * X8R8G8B8, 32-bit back buffers only and D24S8 depth. It keeps the device flag, a present counter
 * and a viewport clipped to the 1024x768 back buffer, and owns every texture it creates. When a
 * DrawnCellLog was active at construction, noted source rectangles go to it, and each texture is
 * folded into it when released or when the device is destroyed.
 */
#include "HeadlessGraphics.h"

#include <algorithm>
#include <utility>

#include "DrawnCellLog.h"

namespace platform {

namespace {
bool IsDesktopFormat(ColorFormat f) {
    return f == ColorFormat::X8R8G8B8 || f == ColorFormat::A8R8G8B8;
}
} // namespace

// Captures the log active now; a later SetActive does not reach this device.
HeadlessGraphics::HeadlessGraphics() : drawnCells_(DrawnCellLog::Active()) {}

// Textures the game never released are folded here, before their owners free them.
HeadlessGraphics::~HeadlessGraphics() {
    if (drawnCells_ != nullptr) {
        for (const std::unique_ptr<Texture>& t : textures_)
            drawnCells_->Fold(t.get());
    }
}

bool HeadlessGraphics::ReadCaps(bool) {
    return true;
}

bool HeadlessGraphics::CurrentDisplayFormat(ColorFormat& out) {
    out = ColorFormat::X8R8G8B8;
    return true;
}

bool HeadlessGraphics::CheckDeviceType(ColorFormat display, ColorFormat backBuffer, bool) {
    return display == ColorFormat::X8R8G8B8 && IsDesktopFormat(backBuffer);
}

bool HeadlessGraphics::CheckDepthStencil(ColorFormat adapter, ColorFormat renderTarget, ColorFormat depth) {
    return adapter == ColorFormat::X8R8G8B8 && IsDesktopFormat(renderTarget) && depth == ColorFormat::D24S8;
}

std::vector<DisplayMode> HeadlessGraphics::DisplayModes(ColorFormat format) {
    if (format != ColorFormat::X8R8G8B8)
        return {};
    return {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}};
}

// The parameters are ignored; creation restores the full viewport.
GfxResult HeadlessGraphics::CreateDevice(const PresentParams&, bool) {
    hasDevice_ = true;
    viewport_ = RectI{0, 0, kBackBufferWidth, kBackBufferHeight};
    return GfxResult::Ok;
}

void HeadlessGraphics::ReleaseDevice() {
    hasDevice_ = false;
}

GfxResult HeadlessGraphics::Reset(const PresentParams&) {
    if (!hasDevice_)
        return GfxResult::Failed;
    viewport_ = RectI{0, 0, kBackBufferWidth, kBackBufferHeight}; // a reset restores the whole buffer
    return GfxResult::Ok;
}

GfxResult HeadlessGraphics::TestCooperativeLevel() {
    return hasDevice_ ? GfxResult::Ok : GfxResult::Failed;
}

// Example: (-10, 700, 2000, 100) gives left 0, top 700, right 1024, bottom 768. The sums are taken
// in long long so x + width cannot overflow, and right never falls below left.
GfxResult HeadlessGraphics::SetViewport(int x, int y, int width, int height) {
    if (width < 0 || height < 0)
        return GfxResult::Failed;
    const int left = std::clamp(x, 0, kBackBufferWidth);
    const int top = std::clamp(y, 0, kBackBufferHeight);
    const long long right = std::clamp<long long>(static_cast<long long>(x) + width, left, kBackBufferWidth);
    const long long bottom =
        std::clamp<long long>(static_cast<long long>(y) + height, top, kBackBufferHeight);
    viewport_ = RectI{left, top, static_cast<int32_t>(right), static_cast<int32_t>(bottom)};
    return GfxResult::Ok;
}

bool HeadlessGraphics::BeginScene() {
    return hasDevice_;
}

void HeadlessGraphics::EndScene() {}

// Does not require BeginScene; only counts presents while a device exists.
GfxResult HeadlessGraphics::Present() {
    if (!hasDevice_)
        return GfxResult::Failed;
    ++presentCount_;
    return GfxResult::Ok;
}

// The pixel count must equal width * height; the returned pointer stays valid until ReleaseTexture
// or the device's destruction.
Texture* HeadlessGraphics::CreateTexture(Image image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
        return nullptr;
    auto texture = std::make_unique<Texture>();
    texture->image = std::move(image);
    textures_.push_back(std::move(texture));
    return textures_.back().get();
}

// An unknown pointer, null included, is ignored; the fold happens before erase because erase frees
// the texture.
void HeadlessGraphics::ReleaseTexture(Texture* texture) {
    const auto it = std::find_if(textures_.begin(), textures_.end(),
                                 [texture](const std::unique_ptr<Texture>& t) { return t.get() == texture; });
    if (it != textures_.end()) {
        if (drawnCells_ != nullptr)
            drawnCells_->Fold(texture);
        textures_.erase(it);
    }
}

void HeadlessGraphics::NoteSourceRect(const Texture* texture, const RectI& src) {
    if (drawnCells_ != nullptr)
        drawnCells_->Note(texture, src);
}

} // namespace platform
