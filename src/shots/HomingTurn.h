#pragma once
// The turn of the enemy shots that chase the ship: each frame the velocity either takes the wanted
// heading at once (when that lies within one step) or turns one step toward it. The step grows
// with the shot's bearing from the camera, so shots on the far side of the ship turn harder.
#include <cmath>

#include "core/globals.h"

namespace HomingTurn {

constexpr float kDegToRad = 0.0174532924f;

// Turns (velX, velY) toward the camera. (turnedX, turnedY) is the velocity turned by the positive
// step, which some shots take their sprite angle from.
inline void TowardCamera(float worldX, float worldY, float screenX, float speed, float& velX, float& velY,
                         float& turnedX, float& turnedY) {
    const float fx = screenX <= 320.0f ? worldX - cameraX : cameraX - worldX;
    const float fy = screenX <= 320.0f ? worldY - cameraY : cameraY - worldY;
    const float step = std::atan2(fy, fx) * kDegToRad;
    const float toX = cameraX - worldX;
    const float toY = cameraY - worldY;
    const float length = std::sqrt(toX * toX + toY * toY);
    float wantX = 0.0f, wantY = speed;
    if (length != 0.0f) {
        wantX = toX / length * speed;
        wantY = toY / length * speed;
    }
    const float vx = velX, vy = velY;
    const float c = std::cos(step), s = std::sin(step);
    turnedX = c * vx - s * vy;
    turnedY = s * vx + c * vy;
    const float backX = c * vx + s * vy;
    const float backY = -s * vx + c * vy;
    if (wantX * vx + wantY * vy < turnedX * vx + turnedY * vy) {
        // The ship lies further off than one step: take the step that points more toward it.
        if (turnedX * toX + turnedY * toY >= backX * toX + backY * toY) {
            velX = turnedX;
            velY = turnedY;
        } else {
            velX = backX;
            velY = backY;
        }
    } else {
        velX = wantX;
        velY = wantY;
    }
}

} // namespace HomingTurn
