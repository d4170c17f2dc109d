#pragma once
// A texture of the SDL device: the texels (kept to upload again after a render reset) and the
// SDL texture made from them.
#include <SDL_render.h>

#include "Graphics.h"

namespace platform {

class SdlTexture : public Texture {
  public:
    SDL_Texture* handle = nullptr; // null while the device is away
};

} // namespace platform
