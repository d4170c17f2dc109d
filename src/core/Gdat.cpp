#include "Gdat.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "DataAddend.h"
#include "globals.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Platform.h"

namespace {

constexpr StartupSheet kStartupSheets[] = {
    {0, "a-player1.gdat", 512},      {1, "a-myshot1.gdat", 512},    {2, "a-enemy1.gdat", 512},
    {3, "a-enemyshot8x16.gdat", 64}, {4, "a-explosion1.gdat", 512}, {7, "a-enemyshot16x16.gdat", 128},
    {8, "a-Mboss1.gdat", 512},       {9, "a-mother2.gdat", 512},    {10, "a-moji1.gdat", 256},
    {12, "a-title1.gdat", 256},      {17, "a-lifebar1.gdat", 512},  {18, "a-explosion3.gdat", 512},
    {19, "a-shop.gdat", 512},        {20, "a-count.gdat", 512},     {21, "a-light1.gdat", 512},
    {23, "a-enemy2.gdat", 512},      {25, "a-warning.gdat", 512},   {26, "a-enemy3.gdat", 512},
    {28, "a-shop2.gdat", 512},
};

// The largest sheet is a few megabytes; an archive of gigabytes is no archive.
constexpr long long kMaxArchiveBytes = 64ll << 20;

} // namespace

void LoadGdat(const char* path, uint32_t width, uint32_t height, int slot) {
    std::vector<uint8_t> bytes;
    if (!platform::ReadDataFile(path, kMaxArchiveBytes, bytes)) {
        char text[512];
        std::snprintf(text, sizeof text, "[%s]のロードに失敗", path);
        platform::Current().system->ShowMessage("確認", text);
        runState = kRunFatal;
        return;
    }
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(b + kDataAddend);
    }
    // A file that is no image after the addend fails in the texture loader, without a message.
    platform::Image image;
    if (d3dDevice == nullptr || slot < 0 || slot >= kTextureSlotCount || width == 0 || height == 0 ||
        !platform::DecodeImage(bytes.data(), bytes.size(), image)) {
        return;
    }
    if (image.width != static_cast<int>(width) || image.height != static_cast<int>(height)) {
        image = platform::ResampleLinear(image, static_cast<int>(width), static_cast<int>(height));
    }
    platform::Texture* texture = d3dDevice->CreateTexture(std::move(image));
    if (texture == nullptr) {
        return; // the slot keeps what it held
    }
    texture->name = path;
    // Scenes reload slots that hold a sheet already (the final stage's mother ship, the title's
    // menus): the old texture goes back to the device, or every reload would leak one.
    if (textureSlots[slot] != nullptr && textureSlots[slot] != texture) {
        d3dDevice->ReleaseTexture(textureSlots[slot]);
    }
    textureSlots[slot] = texture;
}

std::span<const StartupSheet> StartupSheets() {
    return kStartupSheets;
}

void LoadStartupArchives() {
    for (const StartupSheet& s : kStartupSheets) {
        const std::string path = std::string("DATA/GDAT/") + s.name;
        LoadGdat(path.c_str(), s.size, s.size, s.slot);
    }
}
