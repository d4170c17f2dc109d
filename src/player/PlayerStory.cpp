// The ship's scripted flights outside a run. In the opening (kind 111) it moves on the screen
// itself: it slides in slowing down, then climbs away speeding up with smoke and sparks. In the
// ending (kind 222) it stays at the view anchor and steers the camera through the shared speeds:
// it turns onto the exit heading, then climbs out of the world while it shrinks and spins once.
#include "Player.h"

#include <cstdlib>

#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Explosion.h"
#include "shots/EnemyShot.h"

namespace {

constexpr float kSmokePriority = 0.41f;
constexpr float kSparkPriority = 0.68f;
constexpr float kClimbOutPriority = 0.204f;
constexpr int32_t kSoundExitHeading = 94;
constexpr float kExitHeading = 1.57075f;
constexpr float kHalfTurn = 3.1415f;
constexpr float kFullTurn = 6.283f;

// A puff of smoke behind the ship. The offsets are drawn only once the task has its block: r1
// first, then r2.
template <class Place> void Smoke(float scale, Place place) {
    void* block = AllocTask(sizeof(Explosion), kSmokePriority);
    if (block == nullptr) {
        return;
    }
    const int32_t r1 = GameRand() % 32;
    const int32_t r2 = GameRand() % 32;
    float x = 0.0f, y = 0.0f;
    place(static_cast<float>(r1), static_cast<float>(r2), x, y);
    new (block) Explosion(0, x, y, scale, scale, 1.0f, 4.0f);
}

// The turn's bank cell: ten counts of bank a cell.
int32_t TurnFrame(int32_t bank, int32_t current) {
    if (bank > 50 || bank < -50) {
        return current;
    }
    if (bank >= -10 && bank <= 10) {
        return 4;
    }
    const int32_t step = (std::abs(bank) - 1) / 10; // 11..20 -> 1, ..., 41..50 -> 4
    return bank > 0 ? 4 + step : 4 - step;
}

} // namespace

void Player::UpdateOpeningFlight() {
    if (state == PlayerState::Ordeal || state == PlayerState::Destroyed) {
        return;
    }
    if (scale > 1.0f) {
        scale -= 0.015f;
    }
    // One state's step a frame: the frame that switches from the slide to the climb only switches.
    if (state == PlayerState::Flying) {
        SlideIn();
    } else if (state == PlayerState::Climbing) {
        ClimbAway();
    } else if (state == PlayerState::ClimbOut) {
        if (screenY > -32.0f) {
            screenY -= speed;
            screenX += 1.5f;
        }
    }
    if (state != PlayerState::Ordeal && state != PlayerState::Destroyed) {
        frame = WideBankFrame(counter, frame);
        SetCellRow(0.0f);
    }
}

void Player::SlideIn() {
    // The test reads the speed the previous frame left.
    if (speed <= 1.0f) {
        state = PlayerState::Climbing;
        climbImpulse = 5.0f;
    } else {
        speed = climbImpulse / 20.0f;
        climbImpulse -= speed;
        screenY += speed;
        screenX += 1.0f;
        if (speed > 1.0f && counter < 240) {
            counter += 2;
        } else if (counter > 0) {
            counter -= 2;
        }
    }
    if (sceneFrame % 10 == 7) {
        const float v = speed;
        const float x0 = screenX, y0 = screenY;
        Smoke(scale, [&](float r1, float r2, float& x, float& y) {
            x = x0 - r2 * v;
            y = y0 - (r1 * v + 32.0f);
        });
    }
}

void Player::ClimbAway() {
    if (speed >= 8.0f) {
        auraColour = 1;
        state = PlayerState::Ordeal;
    } else {
        counter += 1;
        speed = climbImpulse / 20.0f;
        climbImpulse += speed; // 5 % faster every frame
        screenY -= speed;
        screenX += 1.5f;
        if (sceneFrame % 10 == 7) {
            const float v = speed;
            const float x0 = screenX, y0 = screenY;
            Smoke(scale, [&](float r1, float r2, float& x, float& y) {
                x = x0 - r2 * v + 16.0f;
                y = y0 + r1 - 16.0f;
            });
        }
    }
    // The spark chance is drawn in every frame of the climb, the last one too.
    if (GameRand() % 8 == 2) {
        if (void* block = AllocTask(sizeof(EnemyShot), kSparkPriority)) {
            new (block) EnemyShot(SingleShotKind::ShipShot, screenX, screenY - 12.0f * scale, -1.57f, 16.0f,
                                  0, scale);
        }
    }
}

void Player::UpdateEndingFlight() {
    if (state == PlayerState::Ordeal) {
        TurnToExit();
    } else if (state == PlayerState::ClimbOut) {
        ClimbOut();
    }
}

void Player::TurnToExit() {
    if (forwardSpeed < 1.0f) {
        forwardSpeed += 0.5f;
    } else if (forwardSpeed > 1.0f) {
        forwardSpeed -= 0.5f;
    }
    if (viewAngle > 1.52075f && viewAngle < 1.62075f) {
        viewAngle = kExitHeading;
        if (counter < -3) {
            counter += 2;
        } else if (counter > 3) {
            counter -= 2;
        } else {
            counter = 0;
            state = PlayerState::ClimbOut;
            frame = 0;
            PlaySe(kSoundExitHeading);
            return;
        }
    } else {
        // The short way round to the exit heading.
        const bool down = (viewAngle > kExitHeading && viewAngle < kExitHeading + kHalfTurn) ||
                          viewAngle <= kExitHeading - kHalfTurn;
        if (down) {
            viewAngle -= 0.0425f;
            if (counter < 50) {
                counter += 1;
            }
        } else {
            viewAngle += 0.0425f;
            if (counter > -50) {
                counter -= 1;
            }
        }
        if (viewAngle < -kFullTurn || viewAngle > kFullTurn) {
            viewAngle = 0.0f;
        }
    }
    frame = TurnFrame(counter, frame);
    SetCellRow(0.0f);
}

void Player::ClimbOut() {
    if (scale > 0.4f) {
        if (forwardSpeed > 2.0f) {
            forwardSpeed -= 0.5f;
        }
        scale -= 0.005f;
        counter += 1;
        if (counter == 1) {
            // From here on the ship is drawn beneath the other tasks of the scene.
            SetTaskPriority(this, kClimbOutPriority);
        }
    } else if (scale > 0.3f) {
        scale -= 0.0025f;
        if (counter > 0) {
            counter -= 2;
        }
    } else {
        if (counter > 0) {
            counter -= 2;
        } else {
            counter = 0;
        }
        if (forwardSpeed < 8.0f) {
            forwardSpeed += 0.01f;
        }
    }
    if (cameraY > 3072.0f) {
        sideSpeed = 0.2f;
    } else if (cameraY < 3040.0f) {
        sideSpeed = -0.2f;
    } else {
        sideSpeed = 0.0f;
    }
    if (counter == 0) {
        frame = 0;
        flameMode = 1;
        rollTimer = 9876;
    } else if (counter >= 1 && counter <= 7) {
        frame = 1;
        flameMode = 505;
    } else if (counter >= 8 && counter <= 55) {
        frame = 2 + (counter - 8) / 8;
    }
    // One full spin, then the ship stays level once it is straight again.
    const bool level = angle > -0.01f && angle < 0.01f;
    if (!(level && (counter <= 40 || sideSpeed == 0.0f))) {
        angle += 0.1f;
        if (angle > kFullTurn) {
            angle = 0.0f;
        }
    }
    SetCellRow(192.0f);
}
