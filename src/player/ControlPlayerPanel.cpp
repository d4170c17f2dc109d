// The side panel the player controller draws: ships, weapon icon, missiles, equipment levels.
#include "ControlPlayer.h"

void ControlPlayer::DrawSidePanel(platform::Sprite* sprite) {
    (void)sprite;
}
