// Stage 7's boss, the walking fortress, as a player learns to fight it: its seekers show themselves
// at points round the ship and burst there into an expanding ring a moment later, so the ship never
// stands still. From afar it closes in; near, it takes a spot at a stand-off from the core with no
// wall between (the walls stop its shots), turned at the core and firing. When a shown seeker, a
// burst about to come or a ring lies where its keys would carry it over the next second and a half,
// it takes instead the slide in LOCK-ON MODE that keeps it clearest of them. Everything read here is
// on the screen: the shown seekers and bursts, the rings, the walls, the boss.
#include <cmath>

#include "Autopilot.h"
#include "bosses/Boss.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/h/EnemyHMissiles.h"
#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMGround.h"
#include "shots/EnemyShot2.h"

namespace {

using namespace KeyBit;

constexpr int32_t kCore = 10009;
constexpr float kTop = 8.0f, kAccel = 0.25f; // the ship's top speed and its step (NORMAL's ship)
constexpr float kStandOff = 280.0f;
constexpr float kCoreHalf = 100.0f; // the core's box

struct Danger {
    float x, y; // on the screen, from the ship
    float ring; // the frames until its ring comes (0: the ring is out)
    float half; // the ring's half width now
};

constexpr float kRingHalf = 48.0f, kRingGrowth = 2.4f, kShipHalf = 24.0f;
constexpr int kRingFrames = 16; // while the ring hurts

// What will burst round the ship: a shown seeker shrinks, fades and leaves a burst that grows into
// an expanding ring about a second after the seeker showed; the bursts and the rings still harmful.
int Dangers(Danger* out, int cap) {
    int n = 0;
    if (const auto* pool = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
        const auto& e = pool->e;
        for (int32_t i = 0; i < pool->usedCount() && i < EnemyH::kEntries && n < cap; ++i) {
            const int32_t k = e.kind[i];
            const float x = e.boxX[i] - viewAnchorX, y = e.boxY[i] - viewAnchorY;
            if (k == EnemyHMissiles::kSeeker && e.alpha[i] > 0) {
                const float shrinking = e.scaleX[i] > 1.5f ? (e.scaleX[i] - 1.5f) / 0.1f : 0.0f;
                const float fading = static_cast<float>(16 - (255 - e.alpha[i]) / 4);
                out[n++] = {x, y, shrinking + (fading > 0.0f ? fading : 0.0f) + 26.0f, kRingHalf};
            } else if (k == EnemyHMissiles::kImpact) {
                out[n++] = {x, y, e.scaleX[i] > 1.0f ? (e.scaleX[i] - 1.0f) / 0.1f : 0.0f, kRingHalf};
            }
        }
    }
    if (const auto* shots = static_cast<const EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0))) {
        const auto& e = shots->e;
        const int32_t used =
            shots->usedCount() < EnemyShot2::kSlots ? shots->usedCount() : EnemyShot2::kSlots;
        for (int32_t i = 0; i < used && n < cap; ++i) {
            if (e.shotType[i] == BulletType::Ring && e.hitState[i] == BulletHit::Harmful) {
                out[n++] = {e.screenX[i] - viewAnchorX, e.screenY[i] - viewAnchorY, 0.0f, e.hitHalfW[i]};
            }
        }
    }
    return n;
}

// The boxes of the walls on the screen: they stop the ship and its shots.
int WallBoxes(float* xs, float* ys, int cap) {
    int n = 0;
    const int32_t count = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < count; ++k) {
        const auto* o = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (o == nullptr || !EnemyMGround::IsWallKind(o->kind) || o->hitLayer != 76) {
            continue;
        }
        const int32_t boxes = o->hitBoxCount < EnemyM::kMaxBoxes ? o->hitBoxCount : EnemyM::kMaxBoxes;
        for (int32_t b = 0; b < boxes && n < cap; ++b) {
            xs[n] = o->boxScreenX[b] - viewAnchorX, ys[n] = o->boxScreenY[b] - viewAnchorY;
            ++n;
        }
    }
    return n;
}

// Whether a wall box lies on the line of fire from (ax, ay) to the core's box at (bx, by), or
// within `pad` of it.
bool Walled(float ax, float ay, float bx, float by, const float* xs, const float* ys, int n, float pad) {
    const float lx = bx - ax, ly = by - ay;
    const float len = std::sqrt(lx * lx + ly * ly);
    if (len < 1.0f) {
        return false;
    }
    const float reach = len - kCoreHalf * 0.8f;
    for (int k = 0; k < n; ++k) {
        const float px = xs[k] - ax, py = ys[k] - ay;
        float along = (px * lx + py * ly) / len;
        along = along < 0.0f ? 0.0f : (along > reach ? reach : along);
        const float cx = lx / len * along - px, cy = ly / len * along - py;
        if (cx * cx + cy * cy < (16.0f + pad) * (16.0f + pad)) {
            return true;
        }
    }
    return false;
}

const Boss* Core() {
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < n; ++k) {
        const auto* b = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
        if (b != nullptr && b->kind == kCore && (b->state == Boss::kInPlay || b->state == Boss::kHitFlash) &&
            b->hp >= 0.0f) {
            return b;
        }
    }
    return nullptr;
}

float Toward(float v, float target) {
    return v < target ? std::fmin(v + kAccel, target) : std::fmax(v - kAccel, target);
}

// How clear of every ring (and of the boss at (bx, by)) the ship keeps over the next 100 frames
// with `keys` held in LOCK-ON MODE: the least margin, a ring's box against the ship's.
float Margin(uint32_t keys, const Danger* d, int n, float bx, float by) {
    float vx = sideSpeed, vy = -forwardSpeed;
    const float tx = (keys & Right) != 0 ? kTop / 2.0f : ((keys & Left) != 0 ? -kTop / 2.0f : vx);
    const float ty = (keys & Up) != 0 ? -kTop : ((keys & Down) != 0 ? kTop / 2.0f : vy);
    float x = 0.0f, y = 0.0f, worst = 1e30f;
    for (int t = 1; t <= 100; ++t) {
        vx = Toward(vx, tx), vy = Toward(vy, ty);
        x += vx, y += vy;
        for (int k = 0; k < n; ++k) {
            const float age = static_cast<float>(t) - d[k].ring;
            if (age < -2.0f || age > kRingFrames) {
                continue;
            }
            const float half = d[k].half + kRingGrowth * (age > 0.0f ? age : 0.0f) + kShipHalf;
            const float m = std::fmax(std::fabs(d[k].x - x), std::fabs(d[k].y - y)) - half;
            worst = m < worst ? m : worst;
        }
        if (t % 10 == 0) {
            const float m = std::hypot(bx - x, by - y) - 200.0f;
            worst = m < worst ? m : worst;
        }
    }
    return worst;
}

} // namespace

uint32_t Autopilot::Stage7BossKeys() {
    const Boss* core = Core();
    if (core == nullptr) {
        return 0;
    }
    const float bx = core->screenX - viewAnchorX, by = core->screenY - viewAnchorY;
    const float bearing = std::atan2(bx, -by);
    const float distance = std::sqrt(bx * bx + by * by);
    aim_ = Aim::Boss;
    aimX = bx, aimY = by;
    // The way the pilot would go: from afar toward the core (round the walls on the way); near, to a
    // spot at the stand-off with no wall between it and the core, turned at the core.
    float wx[600], wy[600];
    const int walls = WallBoxes(wx, wy, 600);
    const bool clear = !Walled(0.0f, 0.0f, bx, by, wx, wy, walls, 4.0f);
    uint32_t wanted = 0;
    if (distance > kStandOff + 400.0f) {
        wanted = LaterStageKeys(FlyToward(bx, by, kStandOff, true), bx, by);
    } else if (std::fabs(bearing) > 0.12f) {
        wanted = bearing > 0.0f ? Right : Left;
    } else {
        float sx = 0.0f, sy = 0.0f;
        FiringSpot(bx, by, wx, wy, walls, sx, sy);
        wanted = LockOnMode;
        wanted |= sx > 12.0f ? Right : (sx < -12.0f ? Left : 0u);
        wanted |= sy > 12.0f ? Down : (sy < -12.0f ? Up : 0u);
        if ((wanted & (Left | Right | Up | Down)) == 0) {
            wanted |= circleSide_ < 0 ? Left : Right; // never still
        }
    }
    if (clear && std::fabs(bearing) < 0.3f && distance < 700.0f) {
        wanted |= MainWeapon;
    }
    Danger d[96];
    const int n = Dangers(d, 96);
    const uint32_t held = (wanted & LockOnMode) != 0 ? wanted : (wanted & (Up | Down));
    const float keep = Margin(LockOnMode | (held & (Up | Down | Left | Right)), d, n, bx, by);
    if (keep > 0.0f) {
        return wanted;
    }
    // The slide that keeps clearest; the side of the circle follows it.
    static constexpr uint32_t kWays[] = {Up,         Down,        Left,         Right, Up | Left,
                                         Up | Right, Down | Left, Down | Right, 0};
    float best = -1e30f;
    uint32_t way = 0;
    for (const uint32_t w : kWays) {
        const float m = Margin(LockOnMode | w, d, n, bx, by);
        if (m > best) {
            best = m, way = w;
        }
    }
    if ((way & Left) != 0) {
        circleSide_ = -1;
    } else if ((way & Right) != 0) {
        circleSide_ = 1;
    }
    return LockOnMode | way | (wanted & MainWeapon);
}

// The spot round the core, at the stand-off, from which no wall stands in the line of fire: the one
// kept since it was chosen while it stays clear, else the nearest clear one (world directions, so
// that the ship's turning does not move it).
void Autopilot::FiringSpot(float bx, float by, const float* wx, const float* wy, int walls, float& sx,
                           float& sy) {
    const float c = std::cos(viewAngle), s = std::sin(viewAngle);
    const auto spot = [&](float a, float& x, float& y) {
        const float ox = std::cos(a) * kStandOff, oy = std::sin(a) * kStandOff; // world
        x = bx + c * ox - s * oy, y = by + s * ox + c * oy;
    };
    const auto usable = [&](float x, float y) {
        return !Walled(x, y, bx, by, wx, wy, walls, 10.0f) && !Walled(0.0f, 0.0f, x, y, wx, wy, walls, -4.0f);
    };
    float x = 0.0f, y = 0.0f;
    spot(spotAngle_, x, y);
    if (!usable(x, y)) {
        float best = 1e30f;
        for (int k = 0; k < 24; ++k) {
            const float a = static_cast<float>(k) * 0.2617994f;
            spot(a, x, y);
            const float d = std::sqrt(x * x + y * y) + (usable(x, y) ? 0.0f : 5000.0f);
            if (d < best) {
                best = d, spotAngle_ = a;
            }
        }
        spot(spotAngle_, x, y);
    }
    sx = x, sy = y;
}
