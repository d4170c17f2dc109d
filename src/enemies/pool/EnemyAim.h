#pragma once
// Aiming shared by the enemy pools: the turn toward a heading the short way round, and the heading
// from a point toward the camera (0 points up the screen, angles run 0..6.283).
#include <cmath>

#include "core/globals.h"

namespace EnemyAim {

constexpr float kHalfTurn = 3.1415f;
constexpr float kFullTurn = 6.283f;
constexpr float kQuarterTurn = 1.57079637f;

// Turns `angle` one step toward t the short way (3.1415 the half turn), then back into 0..6.283.
inline void TurnToward(float& angle, float t, float step) {
    if (angle <= kHalfTurn) {
        angle += (angle < t && t < angle + kHalfTurn) ? step : -step;
    } else {
        angle += (angle - kHalfTurn < t && t < angle) ? -step : step;
    }
    if (angle > kFullTurn) {
        angle -= kFullTurn;
    } else if (angle < 0.0f) {
        angle += kFullTurn;
    }
}

// The heading from (x, y) toward the camera, in 0..6.283.
inline float AimAtCamera(float x, float y) {
    float t = std::atan2(cameraY - y, cameraX - x) - kQuarterTurn;
    if (t < 0.0f) {
        t += kFullTurn;
    }
    return t;
}

} // namespace EnemyAim
