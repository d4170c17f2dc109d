// Stage 4's fight as a player flies it. The flying fortress outruns the ship while its thrusters
// burn, so the ship sits behind it at its own speed and takes off first the hatches on its rear (they
// launch the curving missiles) with the lock-on, then the thrusters with the guns. The missiles for
// that are bought in the garage before the run (the missile levels). With three thrusters left the
// fortress flies at about 4: slow enough for the ship to hold its place before the bow
// flying backwards, too fast for the hatches along the bow's lane, which fire only at a crawl. The
// ship then works the slow hatches on the bays' outer edges from beside each bay (the lane's bombs
// do not reach them), goes back past the stern and round the world to meet the bow head on at the
// lane's mouth, and goes down that lane bombing the hatches along it. A gun shot is spent on the
// first thing its line meets, so between bombs the ship flies along one of the two columns of
// hatches beside the lane, just clear of the bay (down the middle every shot ends on the weak point,
// immune until the escorts are down); and on leaving the sides it first finishes, from just outside
// the outer column, the slow hatch still standing there. Everything is read off what the screen
// shows: the fortress's parts and their riders, and where they move from one frame to the next.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Autopilot.h"
#include "bosses/Boss.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "player/Player.h"
#include "player/SelectWeapon.h"
#include "shots/EnemyShot2.h"

namespace {

using namespace KeyBit;

constexpr int32_t kPhaseBossPlaced = 13;
constexpr int32_t kCentre = 10005, kWeakPoint = 10006;
constexpr int32_t kThrustersLeft = 3;
// Where the ship holds behind an outer hatch: out from the column clear of its other hatches, at the
// lock-on cursor's reach.
constexpr float kOuterOff = 85.0f, kBehindOuter = 288.0f;
// Across before the bow where the lock-on cursor sweeps the row of hatches nearest its front.
constexpr float kCrossingY = 2025.0f;
constexpr int32_t kGunPod = 2000, kSlowHatch = 2002; // riders on the gun blocks and the bays
constexpr int kLaunchGap = 47;                       // frames between missiles launched at an outer hatch
// When the ship leaves the bays' sides for the bow (the mission clock ends the run at 16249), in
// frames from the title: a last slow hatch on the outer column by the ship takes up to 300, the way
// round about 650, and the lane, its slow hatches first, about 1,600 more with the gun's help (the
// bomb gauge fills once every 320 frames).
constexpr int kLeaveForBow = 13000;
constexpr int32_t kBoardMissile = 10, kBoardBombUp = 16; // the weapon board's entries
// In the lane the gun works a rider beside it while the bomb gauge fills, until the gauge is this
// near a bomb (the way to the bomb's spot in the middle of the lane takes about 50 frames).
constexpr float kGunUntilGauge = 54.0f;
// Frames after leaving the sides' stations during which the gun may still finish a slow hatch on
// the outer column beside the ship.
constexpr int kSideGunFrames = 500;

// The offset of world point (x, y) from the ship, on the torus, in world axes.
void WorldOffset(float x, float y, float& ox, float& oy) {
    ox = x - cameraX;
    oy = y - cameraY;
    if (ox > worldWidth / 2.0f) {
        ox -= worldWidth;
    } else if (ox < -worldWidth / 2.0f) {
        ox += worldWidth;
    }
    if (oy > worldHeight / 2.0f) {
        oy -= worldHeight;
    } else if (oy < -worldHeight / 2.0f) {
        oy += worldHeight;
    }
}

// The offset of world point (x, y) from world point (fromX, fromY), on the torus.
void Between(float fromX, float fromY, float x, float y, float& ox, float& oy) {
    ox = x - fromX;
    oy = y - fromY;
    ox -= ox > worldWidth / 2.0f ? worldWidth : (ox < -worldWidth / 2.0f ? -worldWidth : 0.0f);
    oy -= oy > worldHeight / 2.0f ? worldHeight : (oy < -worldHeight / 2.0f ? -worldHeight : 0.0f);
}

// A world offset as the screen shows it (turned by the view; the ship heads up the screen).
void ToScreen(float ox, float oy, float& sx, float& sy) {
    const float c = std::cos(viewAngle), s = std::sin(viewAngle);
    sx = ox * c - oy * s;
    sy = ox * s + oy * c;
}

// What the ship can shoot off the fortress from behind it: the thrusters (its armour parts), and the
// riders on its rear (the hatches that launch the curving missiles), with their place from the
// fortress's centre. The nearest to the ship, and how many thrusters are left.
struct RearMark {
    bool found = false;
    float fx = 0.0f, fy = 0.0f;    // from the centre, world axes
    int32_t pool = -1, index = -1; // 0 thrusters, 1 hatches
};

bool LiveThruster(const EnemyL& l, int32_t i) {
    return l.e.kind[i] == EnemyL::kKindArmourPart && l.e.subState[i] != 62 && l.e.state[i] != 45 &&
           l.e.hp[i] > 0.0f;
}

bool LiveRearHatch(const Boss& centre, const EnemyH& h, int32_t i) {
    const int32_t k = h.e.kind[i];
    if (k < 2000 || k > 2002 || h.e.hitLayer[i] != 76 || h.e.hp[i] <= 0.0f || h.e.hp[i] >= 9999.0f ||
        h.e.state[i] == 45) {
        return false;
    }
    float fx = 0.0f, fy = 0.0f;
    Between(centre.worldX, centre.worldY, h.e.worldX[i], h.e.worldY[i], fx, fy);
    return fy < -350.0f;
}

// The mark kept from the last frame while it lives; otherwise the hatches first (their missiles are
// what hurts behind the fortress), then the thrusters, the nearest to the ship. The number of
// thrusters left is the answer.
int32_t RearMarks(const Boss& centre, int32_t& pool, int32_t& index, RearMark& mark) {
    const auto* l = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    const auto* h = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    int32_t thrusters = 0;
    for (int32_t i = 0; l != nullptr && i < l->usedCount() && i < EnemyL::kEntries; ++i) {
        thrusters += LiveThruster(*l, i) ? 1 : 0;
    }
    const bool kept =
        (pool == 0 && l != nullptr && index >= 0 && index < EnemyL::kEntries && LiveThruster(*l, index)) ||
        (pool == 1 && h != nullptr && index >= 0 && index < EnemyH::kEntries &&
         LiveRearHatch(centre, *h, index));
    if (!kept) {
        pool = index = -1;
        float best = 1e30f;
        const auto offer = [&](int32_t p, int32_t i, float x, float y) {
            float ox = 0.0f, oy = 0.0f;
            WorldOffset(x, y, ox, oy);
            const float d = ox * ox + oy * oy;
            if (d < best) {
                best = d, pool = p, index = i;
            }
        };
        for (int32_t i = 0; h != nullptr && i < h->usedCount() && i < EnemyH::kEntries; ++i) {
            if (LiveRearHatch(centre, *h, i)) {
                offer(1, i, h->e.worldX[i], h->e.worldY[i]);
            }
        }
        for (int32_t i = 0; pool < 0 && l != nullptr && i < l->usedCount() && i < EnemyL::kEntries; ++i) {
            if (LiveThruster(*l, i)) {
                offer(0, i, l->e.worldX[i], l->e.worldY[i]);
            }
        }
    }
    if (pool == 0) {
        mark.found = true;
        Between(centre.worldX, centre.worldY, l->e.worldX[index], l->e.worldY[index], mark.fx, mark.fy);
    } else if (pool == 1) {
        mark.found = true;
        Between(centre.worldX, centre.worldY, h->e.worldX[index], h->e.worldY[index], mark.fx, mark.fy);
    }
    return thrusters;
}

// A missile flying at the ship from ahead, near enough to shoot down: its place on the screen from
// the ship.
bool MissileAhead(float& sx, float& sy) {
    const auto* h = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (h == nullptr) {
        return false;
    }
    float best = 1e30f;
    for (int32_t i = 0; i < h->usedCount() && i < EnemyH::kEntries; ++i) {
        const int32_t k = h->e.kind[i];
        if (k < 200 || k > 209 || h->e.hitLayer[i] != 76 || h->e.hp[i] <= 0.0f || h->e.hp[i] >= 9999.0f) {
            continue;
        }
        const float x = h->e.boxX[i] - viewAnchorX, y = h->e.boxY[i] - viewAnchorY;
        const float d = std::sqrt(x * x + y * y);
        if (y < 0.0f && d < 420.0f && std::fabs(std::atan2(x, -y)) < 0.8f && d < best) {
            best = d, sx = x, sy = y;
        }
    }
    return best < 1e29f;
}

// Whether a bomb dropped now is worth it: the gauge's circle around the ship (what the side panel's
// bomb gauge shows) takes in two interceptors, or a missile about to strike, or the ship is closed in
// by bullets (three or more about to reach it: the blast clears them).
bool BombWorthIt() {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    const auto* h = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (ship == nullptr || h == nullptr || ship->hp < 64.0f || ship->state != PlayerState::Flying) {
        return false;
    }
    const float radius = (96.0f + 64.0f * static_cast<float>(ship->bombLevel)) * 0.9f;
    int32_t interceptors = 0;
    bool missile = false;
    for (int32_t i = 0; i < h->usedCount() && i < EnemyH::kEntries; ++i) {
        const int32_t k = h->e.kind[i];
        if (h->e.hitLayer[i] != 76 || h->e.hp[i] <= 0.0f || h->e.hp[i] >= 9999.0f || h->e.state[i] == 45) {
            continue;
        }
        const float x = h->e.boxX[i] - ship->screenX, y = h->e.boxY[i] - ship->screenY;
        const float d = std::sqrt(x * x + y * y);
        interceptors += k == 1 && d < radius ? 1 : 0;
        missile = missile || (k >= 200 && k <= 209 && d < 110.0f);
    }
    int bullets = 0;
    if (const auto* b = static_cast<const EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0))) {
        for (int32_t i = 0; i < b->usedCount() && i < EnemyShot2::kSlots; ++i) {
            // Glows, trails, puffs and free slots (900 up) are no bullets; a spent one hits nothing.
            if (b->e.shotType[i] >= 900 || b->e.hitState[i] == BulletHit::Never) {
                continue;
            }
            const float x = b->e.screenX[i] - ship->screenX, y = b->e.screenY[i] - ship->screenY;
            bullets += x * x + y * y < 64.0f * 64.0f ? 1 : 0;
        }
    }
    return interceptors >= 2 || missile || bullets >= 3;
}

// A rider on the fortress's parts that still stands: hittable, not yet a wreck, not destroyed.
bool StandingRider(const EnemyH& h, int32_t i) {
    const int32_t k = h.e.kind[i];
    return k >= kGunPod && k <= kSlowHatch && h.e.hitLayer[i] == 76 && h.e.state[i] != 45 &&
           h.e.hp[i] > 0.0f && h.e.hp[i] < 9999.0f;
}

// How many of the riders on the fortress's parts that still stand a bomb dropped now would reach:
// the gauge's circle round the ship (as the side panel shows it) less a margin for the ship's drift.
// None while the gauge is below a bomb or the ship is not in free flight.
int RidersInBombReach() {
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    const auto* h = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    if (ship == nullptr || h == nullptr || ship->hp < 64.0f || ship->state != PlayerState::Flying) {
        return 0;
    }
    const float reach = 96.0f + 64.0f * static_cast<float>(ship->bombLevel) - 12.0f;
    int n = 0;
    for (int32_t i = 0; i < h->usedCount() && i < EnemyH::kEntries; ++i) {
        if (!StandingRider(*h, i)) {
            continue;
        }
        const float x = h->e.boxX[i] - ship->screenX, y = h->e.boxY[i] - ship->screenY;
        n += x * x + y * y < reach * reach ? 1 : 0;
    }
    return n;
}

// A push away from whatever on the screen burns or rams the ship on contact (the fortress's parts,
// its jet flames), from those nearer than `margin` to the ship: screen axes, 0 when none is near.
void AwayFromContact(const Boss& centre, float margin, float& ax, float& ay) {
    ax = ay = 0.0f;
    const auto push = [&](float bx, float by, float hw, float hh) {
        // From the box's nearest edge point to the ship.
        const float dx = viewAnchorX - bx, dy = viewAnchorY - by;
        const float cx = dx > hw ? dx - hw : (dx < -hw ? dx + hw : 0.0f);
        const float cy = dy > hh ? dy - hh : (dy < -hh ? dy + hh : 0.0f);
        const float d = std::sqrt(cx * cx + cy * cy);
        if (d >= margin) {
            return;
        }
        const float k = (margin - d) / margin;
        if (d > 0.5f) {
            ax += cx / d * k, ay += cy / d * k;
        } else {
            const float l = std::sqrt(dx * dx + dy * dy) + 0.01f;
            ax += dx / l, ay += dy / l;
        }
    };
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < n; ++k) {
        const auto* b = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
        if (b == nullptr || b->hitLayer != 76 || b->state == 45 || b->state == 42 || b->state == 43) {
            continue;
        }
        for (int32_t i = 0; i < b->hitBoxCount && i < Boss::kMaxBoxes; ++i) {
            push(b->boxScreenX[i], b->boxScreenY[i], b->hitHalfW * b->scaleX, b->hitHalfH * b->scaleY);
        }
    }
    const auto* l = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    if (l != nullptr && centre.hitLayer == 76) {
        for (int32_t i = 0; i < l->usedCount() && i < EnemyL::kEntries; ++i) {
            const int32_t k = l->e.kind[i];
            if (k == 3000 || k == 3005 || (k == EnemyL::kKindArmourPart && l->e.hitLayer[i] == 76)) {
                push(l->e.boxX[i], l->e.boxY[i], l->e.hitHalfW[i] * l->e.scaleX[i],
                     l->e.hitHalfH[i] * l->e.scaleY[i]);
            }
        }
    }
}

// The riders on the fortress's parts, wrecks too (a wreck still stops a gun shot), with their place
// from the centre, in the pool's order.
struct Rider {
    float fx = 0.0f, fy = 0.0f, hp = 0.0f;
    int32_t kind = 0;
    bool dying = false;
    // Still standing: not yet a wreck, not yet bleeding to death.
    bool Standing() const { return !dying && hp >= 32.0f && hp < 9999.0f; }
};
constexpr int kMaxRiders = 64;

int RidersOnFortress(const Boss& centre, Rider* out) {
    const auto* h = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    int n = 0;
    for (int32_t i = 0; h != nullptr && i < h->usedCount() && i < EnemyH::kEntries && n < kMaxRiders; ++i) {
        const int32_t k = h->e.kind[i];
        if (k < kGunPod || k > kSlowHatch || h->e.hitLayer[i] != 76 || h->e.hp[i] <= 0.0f) {
            continue;
        }
        Rider& r = out[n++];
        r.hp = h->e.hp[i];
        r.kind = k;
        r.dying = h->e.state[i] == 45;
        Between(centre.worldX, centre.worldY, h->e.worldX[i], h->e.worldY[i], r.fx, r.fy);
    }
    return n;
}

int StandingRiders(const Boss& centre, Rider* out) {
    Rider all[kMaxRiders];
    const int n = RidersOnFortress(centre, all);
    int m = 0;
    for (int k = 0; k < n; ++k) {
        if (all[k].Standing()) {
            out[m++] = all[k];
        }
    }
    return m;
}

// The ship's bomb reaches every rider within 160 of the ship, through the fortress's plating. In
// the lane between the bays these places have two to four hatches in its reach (from the centre,
// along the lane), front first.
constexpr float kLaneBombSpots[] = {1706.0f, 1442.0f, 1139.0f, 959.0f, 555.0f};
constexpr float kBombReach = 150.0f; // the blast's 160 less a margin for the ship's drift

// What a bomb dropped in the lane at y would be worth now: each rider in reach that falls to at most
// `maxBlasts` more blasts counts by how few it still needs.
float LaneSpotWorth(float y, const Rider* riders, int n, float maxBlasts) {
    float worth = 0.0f;
    for (int k = 0; k < n; ++k) {
        const float dx = riders[k].fx, dy = riders[k].fy - y;
        if (dx * dx + dy * dy < kBombReach * kBombReach) {
            float blasts = std::ceil((riders[k].hp - 31.0f) / 64.0f);
            blasts = blasts < 1.0f ? 1.0f : blasts;
            worth += blasts <= maxBlasts ? 1.0f / blasts : 0.0f;
        }
    }
    return worth;
}

// Where down the lane the next bomb goes, from the ship's place along it (from the centre): first the
// frontmost place still ahead whose hatches fall to two blasts each (the slow hatches), since the
// ship backs up the lane only a little faster than the fortress comes on; once none is left, the
// nearest place with any standing hatch in reach (the shot hatches by the bow take four blasts each,
// and come last). False when the bomb reaches nothing from any place.
bool LaneBombSpot(float shipY, const Rider* riders, int n, float& spotY) {
    for (const float y : kLaneBombSpots) {
        if (y < shipY + 150.0f && LaneSpotWorth(y, riders, n, 2.0f) > 0.0f) {
            spotY = y;
            return true;
        }
    }
    bool found = false;
    for (const float y : kLaneBombSpots) {
        if (LaneSpotWorth(y, riders, n, 1e9f) > 0.0f &&
            (!found || std::fabs(y - shipY) < std::fabs(spotY - shipY))) {
            spotY = y, found = true;
        }
    }
    return found;
}

// The outer column of each bay (from the centre, across the fortress's course), and the first of its
// slow hatches past the gun block.
constexpr float kColumnX = 430.0f, kFirstColumnHatchY = 875.0f;

// Whether a slow hatch still stands on one side's outer column beside the gun block (the missiles
// cannot reach those from behind the gun block; the bomb reaches all of them from just ahead of it).
bool GunBlockHatchStands(const Boss& centre, float side) {
    const auto* h = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    for (int32_t i = 0; h != nullptr && i < h->usedCount() && i < EnemyH::kEntries; ++i) {
        if (h->e.kind[i] != kSlowHatch || !StandingRider(*h, i)) {
            continue;
        }
        float fx = 0.0f, fy = 0.0f;
        Between(centre.worldX, centre.worldY, h->e.worldX[i], h->e.worldY[i], fx, fy);
        if (std::fabs(fx * side - kColumnX) < 30.0f && fy > 400.0f && fy < 700.0f) {
            return true;
        }
    }
    return false;
}

// The rearmost mark still standing on one side that the ship can take from behind and beside it: the
// gun pods along the outer edge of the gun block beside the middle of the fortress, and the slow
// hatches on the outer edge of the bays (the column the lane's bombs do not reach) whose spot is
// clear of the gun block. The bow's shot hatches on the same column are left alone: their missiles
// swarm a ship that lingers beside them.
bool OuterHatch(const Boss& centre, float side, Rider& out) {
    const auto* h = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    bool found = false;
    for (int32_t i = 0; h != nullptr && i < h->usedCount() && i < EnemyH::kEntries; ++i) {
        const int32_t k = h->e.kind[i];
        if ((k != kSlowHatch && k != kGunPod) || !StandingRider(*h, i)) {
            continue;
        }
        float fx = 0.0f, fy = 0.0f;
        Between(centre.worldX, centre.worldY, h->e.worldX[i], h->e.worldY[i], fx, fy);
        const bool pod = k == kGunPod && fx * side > 700.0f && fx * side < 760.0f;
        const bool hatch = k == kSlowHatch && fx * side > 400.0f && fx * side < 460.0f &&
                           fy - kBehindOuter >= 540.0f && fy < 1800.0f;
        if (!pod && !hatch) {
            continue;
        }
        if (!found || fy < out.fy) {
            found = true;
            out.fx = fx, out.fy = fy, out.hp = h->e.hp[i];
        }
    }
    return found;
}

// The riders along the lane's two columns (either side of it, beside the bays' inner edges): the
// gun reaches them from inside the lane, flying along the column just clear of the bay, and strikes
// the first in its line, wreck or not. Where the ship holds for the standing one nearest the bomb's
// spot: behind it toward the bow, short of the rider in front of it.
constexpr float kLaneColumnX = 94.0f, kGunLaneX = 80.0f, kGunStandOff = 90.0f;

bool LaneGunSpot(const Boss& centre, float bombY, float& gx, float& gy) {
    Rider all[kMaxRiders];
    const int count = RidersOnFortress(centre, all);
    struct Mark {
        float x, y;
        bool live;
    };
    Mark marks[kMaxRiders];
    int n = 0;
    for (int k = 0; k < count; ++k) {
        const Rider& r = all[k];
        if (r.dying || std::fabs(std::fabs(r.fx) - kLaneColumnX) > 12.0f || r.fy < 380.0f || r.fy > 1800.0f) {
            continue;
        }
        marks[n++] = {r.fx, r.fy, r.Standing()};
    }
    bool found = false;
    float best = 1e30f;
    for (int a = 0; a < n; ++a) {
        if (!marks[a].live) {
            continue;
        }
        float front = 1e9f; // the next rider toward the bow in the same column
        for (int b = 0; b < n; ++b) {
            if (b != a && marks[b].x * marks[a].x > 0.0f && marks[b].y > marks[a].y && marks[b].y < front) {
                front = marks[b].y;
            }
        }
        float off = (front - marks[a].y) / 2.0f;
        off = off > kGunStandOff ? kGunStandOff : off;
        const float y = marks[a].y + off;
        if (std::fabs(y - bombY) < best) {
            best = std::fabs(y - bombY), found = true;
            gx = (marks[a].x > 0.0f ? 1.0f : -1.0f) * kGunLaneX, gy = y;
        }
    }
    return found;
}

// The slow hatch standing on one side's outer column nearest ahead of the ship's place along the
// fortress (from the centre), which the gun reaches from just outside the column, and how far behind
// it the ship holds (short of the rider behind it).
constexpr float kOuterGunX = 444.0f;
bool OuterColumnHatch(const Boss& centre, float side, float shipY, float& hy, float& off) {
    Rider all[kMaxRiders];
    const int n = RidersOnFortress(centre, all);
    bool found = false;
    for (int k = 0; k < n; ++k) {
        const Rider& r = all[k];
        if (r.kind != kSlowHatch || !r.Standing() || std::fabs(r.fx * side - kColumnX) > 12.0f ||
            r.fy < 600.0f || r.fy > 1300.0f || r.fy < shipY - 200.0f) {
            continue;
        }
        if (!found || r.fy < hy) {
            found = true, hy = r.fy;
        }
    }
    // The ship sits behind it short of the rider behind it, wreck or not (the gun strikes the first
    // rider in its line).
    off = kGunStandOff * 2.0f;
    for (int k = 0; found && k < n; ++k) {
        const Rider& r = all[k];
        if (std::fabs(r.fx * side - kColumnX) < 12.0f && r.fy < hy && hy - r.fy < off) {
            off = hy - r.fy;
        }
    }
    off /= 2.0f;
    return found;
}

} // namespace

// The fortress's motion since the last frame (none on the first frame it is seen, or after a jump
// such as the world's wrap).
void Autopilot::Stage4FortressMotion(const Boss& centre, float& vx, float& vy) {
    vx = vy = 0.0f;
    if (s4_.seen) {
        Between(s4_.lastX, s4_.lastY, centre.worldX, centre.worldY, vx, vy);
        if (vx * vx + vy * vy > 400.0f) {
            vx = vy = 0.0f;
        }
    }
    s4_.seen = true, s4_.lastX = centre.worldX, s4_.lastY = centre.worldY;
}

// Holds the ship at world offset (sx, sy) from the fortress's centre, moving with it, turned toward
// the fortress point (ax, ay) once it is there; far away it flies to the spot first. The ship is
// steered in world terms: the velocity it wants is the fortress's own (measured from one frame to
// the next) plus a pull toward the spot.
uint32_t Autopilot::Stage4Station(const Boss& centre, float sx, float sy, float ax, float ay, bool fire) {
    float vx = 0.0f, vy = 0.0f;
    Stage4FortressMotion(centre, vx, vy);
    float ex = 0.0f, ey = 0.0f; // from the ship to the spot, world axes
    WorldOffset(centre.worldX + sx, centre.worldY + sy, ex, ey);
    float mx = 0.0f, my = 0.0f; // from the ship to the point to face
    WorldOffset(centre.worldX + ax, centre.worldY + ay, mx, my);
    const float far = std::sqrt(ex * ex + ey * ey);
    // Far from the spot on the way round the stern to the second side the pull is stronger, which
    // leaves more of the clock for the hatches there (on the way to the first side the gentler pull
    // stays: the ship comes in past gun pods that still fire). Behind the fortress, from one mark to
    // the next, it is stronger too: at the gentle pull a way across the stern took 300 to 400 frames
    // (well behind the jet flames nothing is in the way).
    float most = s4_.crossing && far > 300.0f ? 6.5f : 3.0f;
    if (s4_.leg == 0 && far > 150.0f) {
        most = 4.5f;
    }
    float pull = far * 0.04f;
    pull = pull > most ? most : pull;
    float wx = vx + (far > 1.0f ? ex / far * pull : 0.0f);
    float wy = vy + (far > 1.0f ? ey / far * pull : 0.0f);
    // Clear of the parts and flames that burn on contact.
    float rx = 0.0f, ry = 0.0f;
    AwayFromContact(centre, s4_.contactMargin, rx, ry);
    if (rx != 0.0f || ry != 0.0f) {
        const float c = std::cos(viewAngle), sn = std::sin(viewAngle);
        wx += (rx * c + ry * sn) * 5.0f;
        wy += (-rx * sn + ry * c) * 5.0f;
    }
    // Heading: along the wanted velocity on the way, at the mark once there.
    float hx = mx, hy = my;
    if (far > 40.0f || !fire) {
        hx = wx, hy = wy;
    }
    bool threat = false;
    float px = 0.0f, py = 0.0f; // the mark on the screen, from the ship
    ToScreen(mx, my, px, py);
    aimX = px, aimY = py;
    if (float tx = 0.0f, ty = 0.0f; fire && MissileAhead(tx, ty)) {
        // Shot down first: its screen offset turned back into world axes.
        const float c = std::cos(viewAngle), sn = std::sin(viewAngle);
        hx = tx * c + ty * sn;
        hy = -tx * sn + ty * c;
        threat = true;
    }
    const float kTurn = 6.2831853f;
    float err = std::atan2(-hx, -hy) - viewAngle;
    while (err > kTurn / 2.0f) {
        err -= kTurn;
    }
    while (err < -kTurn / 2.0f) {
        err += kTurn;
    }
    uint32_t keys = 0;
    if (err > 0.02f) {
        keys |= Left;
    } else if (err < -0.02f) {
        keys |= Right;
    }
    // Speed: the wanted velocity along the heading.
    const float fx = -std::sin(viewAngle), fy = -std::cos(viewAngle);
    const float want = wx * fx + wy * fy;
    if (forwardSpeed < want - 0.15f) {
        keys |= Up;
    } else if (forwardSpeed > want + 0.15f) {
        keys |= Down;
    }
    if (const char* ts = std::getenv("AUTOPILOT_TRACE_STATION");
        ts != nullptr && frame_ % std::atoi(ts) == 0) {
        std::printf("   station %d: to spot %.0f,%.0f mark %.0f,%.0f fortress %.2f,%.2f want %.2f speed %.2f "
                    "side %.2f "
                    "err %.2f keys %02x cam %.0f,%.0f\n",
                    frame_, ex, ey, px, py, vx, vy, want, forwardSpeed, sideSpeed, err, keys, cameraX,
                    cameraY);
    }
    if (fire && (threat || (std::fabs(std::atan2(px, -py)) < 0.1f && py < 0.0f && -py < 720.0f))) {
        keys |= MainWeapon;
    }
    // On the spot with the mark under the lock-on cursor: lock on every other frame (the cursor
    // holds the ship at half speed, and the fortress would draw away), strafing onto the mark.
    const float markDistance = std::sqrt(px * px + py * py);
    // Beside a column one missile at a time, each given time to strike (a hatch takes two; more locked
    // while the first are on their way are lost once it falls).
    const TaskEx* lock = FindTaskByGroup(TaskGroup::LockOn, 0);
    if (lock != nullptr && lock->counter < s4_.missilesSeen) {
        s4_.lastLaunch = frame_;
    }
    s4_.missilesSeen = lock != nullptr ? lock->counter : 0;
    const bool paced = !s4_.beside || frame_ - s4_.lastLaunch > kLaunchGap;
    if (fire && !threat && paced && far < 60.0f && py < 0.0f && std::fabs(px) < 30.0f &&
        markDistance > 240.0f && markDistance < 360.0f && frame_ % 2 == 0) {
        keys |= LockOnMode | MainWeapon;
        keys &= ~(Left | Right);
        if (s4_.beside) {
            // Held off the column: the cursor's reach takes the mark in.
        } else if (px > 4.0f) {
            keys |= Right;
        } else if (px < -4.0f) {
            keys |= Left;
        }
    }
    return keys;
}

// On the weapon board before the fight: what the fortress calls for, as long as the ITEM points
// last. The missile levels first (ten more missiles each), then a larger bomb gauge; EXIT after.
int32_t Autopilot::Stage4BoardEntry(const SelectWeapon& board) {
    constexpr int32_t kWanted[] = {kBoardMissile, kBoardBombUp};
    for (const int32_t i : kWanted) {
        const int32_t price = board.entryStatus[i];
        if (price > 0 && price <= board.itemPoints) {
            return i;
        }
    }
    return SelectWeapon::kExitEntry;
}

// What the pilot sees, for a look at a flight: what stood near the ship the frame before each hit
// (AUTOPILOT_TRACE_HITS), and a line every so many frames (AUTOPILOT_TRACE; the riders too with
// AUTOPILOT_TRACE_RIDERS).
void Autopilot::Stage4Trace(const Boss& centre, int32_t thrusters, float markX, float markY) const {
    if (std::getenv("AUTOPILOT_TRACE_HITS") != nullptr) {
        static char last[4096];
        static float lastShield = 0.0f;
        const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
        if (ship != nullptr && ship->shield < lastShield - 8.0f) {
            std::printf("  before the hit (frame %d):\n%s", frame_, last);
        }
        lastShield = ship != nullptr ? ship->shield : 0.0f;
        static float lastGauge = 0.0f;
        if (ship != nullptr && ship->hp < lastGauge - 30.0f) {
            float ox = 0.0f, oy = 0.0f;
            WorldOffset(centre.worldX, centre.worldY, ox, oy);
            std::printf("  bomb (frame %d): gauge %.0f, ship from centre %.0f,%.0f\n", frame_, lastGauge, -ox,
                        -oy);
        }
        lastGauge = ship != nullptr ? ship->hp : 0.0f;
        int n = 0;
        last[0] = 0;
        if (const auto* h = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
            for (int32_t i = 0; i < h->usedCount() && n < 3900; ++i) {
                const float x = h->e.boxX[i] - viewAnchorX, y = h->e.boxY[i] - viewAnchorY;
                if (h->e.kind[i] != 9999 && x * x + y * y < 200.0f * 200.0f) {
                    n += std::snprintf(last + n, sizeof last - n,
                                       "    H %d at %.0f,%.0f layer %d hp %.0f half %.0f\n", h->e.kind[i], x,
                                       y, h->e.hitLayer[i], h->e.hp[i], h->e.hitHalfW[i] * h->e.scaleX[i]);
                }
            }
        }
    }
    if (const char* t = std::getenv("AUTOPILOT_TRACE");
        t != nullptr && std::atoi(t) > 0 && frame_ % std::atoi(t) == 0) {
        float ox = 0.0f, oy = 0.0f;
        WorldOffset(centre.worldX, centre.worldY, ox, oy);
        const TaskEx* lock = FindTaskByGroup(TaskGroup::LockOn, 0);
        std::printf(
            "  stage 4: thrusters %d fortress speed %.2f scale %.2f ship from centre %.0f,%.0f leg %d "
            "missiles %d mark %.0f,%.0f escorts down %d\n",
            thrusters, centre.speed, centre.scaleX, -ox, -oy, s4_.leg, lock ? lock->counter : -1, markX,
            markY, bossFrame);
        if (const auto* h = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
            h != nullptr && std::getenv("AUTOPILOT_TRACE_RIDERS") != nullptr) {
            for (int32_t i = 0; i < h->usedCount(); ++i) {
                if (h->e.kind[i] >= 2000 && h->e.kind[i] <= 2002) {
                    std::printf("    rider %d at %.0f,%.0f hp %.0f half %.0f layer %d state %d\n",
                                h->e.kind[i], h->e.worldX[i] - centre.worldX, h->e.worldY[i] - centre.worldY,
                                h->e.hp[i], h->e.hitHalfW[i], h->e.hitLayer[i], h->e.state[i]);
                }
            }
        }
    }
}

// Beside each bay's outer column in turn (leg 1): false once both are done or the clock says to
// leave for the bow.
bool Autopilot::Stage4Sides(const Boss& centre, float rx, float ry, uint32_t bomb, uint32_t& keys) {
    const float side = rx < 0.0f ? -1.0f : 1.0f;
    while (s4_.leg == 1) {
        Rider hatch;
        if (frame_ >= kLeaveForBow) {
            s4_.leg = 2; // what is left beside the bays waits: the lane takes as long again
            break;
        }
        const bool found = OuterHatch(centre, s4_.side, hatch);
        const bool byGunBlock = GunBlockHatchStands(centre, s4_.side);
        if (byGunBlock && (!found || hatch.fy - kBehindOuter >= 540.0f)) {
            // Held at the place before the first hatch of the bay's column until the bomb has taken
            // the hatches beside the gun block too.
            hatch.fx = s4_.side * kColumnX, hatch.fy = kFirstColumnHatchY;
        } else if (!found) {
            s4_.sidesDone += 1;
            s4_.side = -s4_.side;
            s4_.leg = s4_.sidesDone >= 2 ? 2 : 1;
            continue;
        }
        const bool column = hatch.fy - kBehindOuter >= 540.0f; // past the gun block, beside the bay
        s4_.crossing = s4_.sidesDone == 1 && side != s4_.side;
        if (side != s4_.side || (column && ry < 560.0f)) {
            s4_.beside = false;
            s4_.contactMargin = 90.0f;
            float sx = s4_.side * 1000.0f, sy = 620.0f; // beside the column, ahead of the gun block
            if (side != s4_.side && std::fabs(rx) < 1100.0f && ry > -900.0f) {
                sx = side * 1300.0f, sy = ry; // out from the bays
            } else if (side != s4_.side && ry > -900.0f) {
                sx = side * 1300.0f, sy = -1000.0f; // dropped back behind
            } else if (side != s4_.side || (ry < -500.0f && std::fabs(rx) < 1100.0f)) {
                sx = s4_.side * 1300.0f, sy = -1000.0f; // across behind, then out to the side
            }
            keys = Stage4Station(centre, sx, sy, sx, sy + 1000.0f, false) | bomb;
            return true;
        }
        s4_.beside = true;
        s4_.contactMargin = 60.0f;
        keys = Stage4Station(centre, hatch.fx + s4_.side * kOuterOff, hatch.fy - kBehindOuter, hatch.fx,
                             hatch.fy, true) |
               bomb;
        return true;
    }
    return false;
}

// Out to the side, back past the stern and round the world to meet the bow head on: true with the
// keys while on the way, false once the ship backs before the bow at the fortress's speed.
bool Autopilot::Stage4RoundToBow(const Boss& centre, float rx, float ry, uint32_t bomb, uint32_t& keys) {
    const float side = rx < 0.0f ? -1.0f : 1.0f;
    s4_.aroundStern = s4_.aroundStern || ry < -900.0f;
    const bool ahead = s4_.aroundStern && ry > 0.0f;
    // Well behind the stern it lines up with the lane, so that it meets the bow at the lane's mouth
    // and never crosses before it.
    const float laneX = s4_.aroundStern ? 0.0f : side * 1100.0f;
    float hx = (laneX - rx) * 0.004f; // the way to steer, world axes
    hx = hx > 2.0f ? 2.0f : (hx < -2.0f ? -2.0f : hx);
    float err = std::atan2(-hx, 1.0f) - viewAngle;
    err = std::remainder(err, 6.2831853f);
    keys = (err > 0.02f ? Left : (err < -0.02f ? Right : 0u)) | bomb;
    if (std::fabs(rx) < 1100.0f && !s4_.aroundStern) {
        // Out to the side first, clear of the gun blocks.
        keys = Stage4Station(centre, side * 1300.0f, ry, side * 1300.0f, ry - 1000.0f, false) | bomb;
    } else if (!ahead) {
        keys |= std::fabs(err) > 0.5f && forwardSpeed > 1.0f ? Down : Up; // a tight turn, then on
    } else if (forwardSpeed > -3.7f) {
        keys |= Down;
    } else {
        s4_.frontReached = true;
    }
    return !s4_.frontReached;
}

bool Autopilot::Stage4Keys(uint32_t& keys) {
    if (stageId != 4 || gamePhase != kPhaseBossPlaced) {
        return false;
    }
    const Boss* centre = Boss::FindBossByKind(kCentre);
    if (centre == nullptr || centre->hp < 0.0f) {
        return false;
    }
    RearMark mark;
    const int32_t thrusters = RearMarks(*centre, s4_.markPool, s4_.markIndex, mark);
    Stage4Trace(*centre, thrusters, mark.fx, mark.fy);
    aim_ = Aim::Boss;
    uint32_t bomb = BombWorthIt() ? SubWeapon : 0u;
    // Three thrusters are left on: the fortress then flies at about 4, slow enough for the ship to
    // hold its place before the bow flying backwards, and too fast for the hatches along the bow
    // lane, which fire only at a crawl (with fewer, the ship reaches the lane as the bow's pods
    // launch and is lost there).
    if (thrusters > kThrustersLeft && mark.found) {
        // Behind the mark at the lock-on cursor's distance, facing it down the fortress's course;
        // sideways from one mark to the next well behind the row of jet flames.
        float ox = 0.0f, oy = 0.0f;
        WorldOffset(centre->worldX, centre->worldY, ox, oy);
        const float across = std::fabs(-ox - mark.fx);
        s4_.lined = across < (s4_.lined ? 70.0f : 40.0f);
        // The outer thrusters sit beside the gun blocks, whose pods fire at a ship they see: those
        // are shot from farther back, with the pods off the top of the screen.
        const bool outer = std::fabs(mark.fx) > 540.0f;
        const float sy = mark.fy - (outer ? 480.0f : (s4_.lined ? 300.0f : 430.0f));
        keys = Stage4Station(*centre, mark.fx, sy, mark.fx, mark.fy, true) | bomb;
        return true;
    }
    // Round the side to the bow, then down the lane between the bays.
    float ox = 0.0f, oy = 0.0f;
    WorldOffset(centre->worldX, centre->worldY, ox, oy);
    const float rx = -ox, ry = -oy; // the ship from the centre
    const float side = rx < 0.0f ? -1.0f : 1.0f;
    const Boss* weak = Boss::FindBossByKind(kWeakPoint);
    const float wy = weak != nullptr ? weak->worldY - centre->worldY : 192.0f;
    // First beside each bay's outer column in turn, behind its slow hatches, the rearmost first:
    // round the side well out from the gun blocks and up along the column flying with the fortress;
    // from one side to the other by dropping back behind the fortress.
    if (s4_.leg == 0) {
        s4_.leg = 1;
        s4_.side = -side; // the far side first: the ship ends on this one, from which it goes to the bow
    }
    // Beside the bays every bomb the gauge allows goes on the riders in its reach.
    if (s4_.leg == 1 && RidersInBombReach() > 0) {
        bomb |= SubWeapon;
    }
    s4_.faceAhead = false;
    if (s4_.leg == 1 && frame_ >= kLeaveForBow && frame_ < kLeaveForBow + kSideGunFrames) {
        // Before leaving for the bow, the gun on what still stands on this side's outer column near
        // the ship: from just outside the column, flying with the fortress, facing along it.
        float hy = 0.0f, off = 0.0f;
        if (OuterColumnHatch(*centre, s4_.side, ry, hy, off)) {
            s4_.faceAhead = true;
            keys = Stage4Bow(*centre, s4_.side * kOuterGunX, hy - off, hy) | bomb;
            return true;
        }
    }
    if (s4_.leg == 1 && Stage4Sides(*centre, rx, ry, bomb, keys)) {
        return true;
    }
    s4_.beside = false;
    s4_.crossing = false;
    s4_.contactMargin = 90.0f;
    // Then to the bow, and down the lane between the bays. The ship cannot overtake the fortress
    // and turn round ahead of it without dropping back onto the bow, so it goes the other way: out to
    // the side, then back past the stern and on round the world until it meets the bow head on, and
    // there it backs at the fortress's speed.
    if (const auto* pl = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
        !s4_.inLane && pl != nullptr && pl->hp >= pl->maxHp - 0.1f) {
        // On the way to the bow a full gauge fills no further: dropped, it is full again sooner.
        bomb |= SubWeapon;
    }
    if (!s4_.frontReached && Stage4RoundToBow(*centre, rx, ry, bomb, keys)) {
        return true;
    }
    s4_.frontReached = true;
    keys = Stage4Lane(*centre, rx, ry, wy, bomb);
    return true;
}

// Across in front of the bow at the lane's mouth, then down the lane: the bombs on its hatches, and
// the gun on its columns while the gauge fills.
uint32_t Autopilot::Stage4Lane(const Boss& centre, float rx, float ry, float wy, uint32_t bomb) {
    // Across in front of the bow first, then down the lane.
    const bool across = std::fabs(rx) > 45.0f && !s4_.inLane;
    s4_.inLane = !across;
    // Down the lane: at each place where the bomb reaches standing hatches, the bomb dropped once its
    // gauge is full; then on before the weak point.
    float spotY = wy + 400.0f, spotX = 0.0f;
    bool bombSpot = false;
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (!across) {
        Rider riders[kMaxRiders];
        const int n = StandingRiders(centre, riders);
        bombSpot = LaneBombSpot(ry, riders, n, spotY);
        // While the bomb gauge fills, the gun works a rider of the lane's columns near the bomb's
        // spot; not after a hit until the shield is whole again (one more would end the flight), nor
        // once the gauge is nearly full.
        const bool bombSoon = bombSpot && ship != nullptr && ship->hp >= kGunUntilGauge;
        const bool shaken = ship != nullptr && ship->shield < ship->shieldMax;
        float gx = 0.0f, gy = 0.0f;
        if (!bombSoon && !shaken && LaneGunSpot(centre, spotY, gx, gy)) {
            spotX = gx, spotY = gy;
        }
    }
    uint32_t keys = Stage4Bow(centre, across ? 0.0f : spotX, across ? kCrossingY : spotY, wy) | bomb;
    bool spotHere = std::fabs(ry - spotY) < 30.0f;
    if (bombSpot && !spotHere) {
        // Any place along the lane where the bomb reaches as much as at the spot will do.
        Rider riders[kMaxRiders];
        const int n = StandingRiders(centre, riders);
        spotHere = LaneSpotWorth(ry, riders, n, 1e9f) >= LaneSpotWorth(spotY, riders, n, 1e9f) - 0.01f;
    }
    if (bombSpot && spotX == 0.0f && std::fabs(rx) < 30.0f && spotHere && ship != nullptr &&
        ship->hp >= 64.0f) {
        keys |= SubWeapon;
    }
    return keys;
}

// Held at (spotX, spotY) from the fortress's centre, in the lane before the bow facing the weak point:
// the fortress comes on, so the ship flies backwards at its speed; sideways it strafes (LOCK-ON
// MODE), since a turn would carry it into the bays on either side. Beside an outer column
// (faceAhead) it faces the other way, along the fortress's course, and strafes only when it must
// (LOCK-ON MODE holds it to half speed, below the fortress's).
uint32_t Autopilot::Stage4Bow(const Boss& centre, float spotX, float spotY, float markY) {
    float vx = 0.0f, vy = 0.0f;
    Stage4FortressMotion(centre, vx, vy);
    float ex = 0.0f, ey = 0.0f; // from the ship to the spot
    WorldOffset(centre.worldX + spotX, centre.worldY + spotY, ex, ey);
    float mx = 0.0f, my = 0.0f; // from the ship to the weak point
    WorldOffset(centre.worldX, centre.worldY + markY, mx, my);
    float px = 0.0f, py = 0.0f;
    ToScreen(mx, my, px, py);
    float tx = 0.0f, ty = 0.0f;
    ToScreen(ex, ey, tx, ty);
    aimX = px, aimY = py;
    const float far = std::sqrt(ex * ex + ey * ey);
    float pull = far * 0.03f;
    pull = pull > 8.0f ? 8.0f : pull;
    const float wx = vx + (far > 1.0f ? ex / far * pull : 0.0f);
    const float wy = vy + (far > 1.0f ? ey / far * pull : 0.0f);
    const float fx = -std::sin(viewAngle), fy = -std::cos(viewAngle);
    // Turned to face down the fortress's course (the lane runs along it), and strafed sideways.
    const bool ahead = s4_.faceAhead;
    float err = (ahead ? 3.1415927f : 0.0f) - viewAngle;
    err = std::remainder(err, 6.2831853f);
    // Through a wide turn the ship holds still, so that it drifts nowhere sideways.
    const float want = ahead && std::fabs(err) > 0.3f && s4_.strafing == 0 ? 0.0f : wx * fx + wy * fy;
    uint32_t keys = MainWeapon;
    if (forwardSpeed < want - 0.15f) {
        keys |= Up;
    } else if (forwardSpeed > want + 0.15f) {
        keys |= Down;
    }
    if (std::fabs(err) > 0.04f && s4_.strafing == 0) {
        if (ahead && std::fabs(sideSpeed) > 0.3f) {
            keys |= LockOnMode; // the side speed left from strafing runs down first
        } else {
            keys |= err > 0.0f ? Left : Right;
        }
    } else {
        s4_.strafing = std::fabs(err) > 0.1f ? 0 : 1;
        keys |= LockOnMode;
        // The side speed that closes on the spot, on top of the spot's own drift across the screen.
        float sx = 0.0f, sy = 0.0f;
        ToScreen(vx, vy, sx, sy);
        float wantSide = tx * 0.08f;
        wantSide = wantSide > 3.0f ? 3.0f : (wantSide < -3.0f ? -3.0f : wantSide);
        wantSide += sx;
        // Facing along the course each strafe costs speed (LOCK-ON MODE): only the larger errors.
        const float tol = ahead ? 0.4f : 0.1f;
        if (sideSpeed < wantSide - tol) {
            keys |= Right;
        } else if (sideSpeed > wantSide + tol) {
            keys |= Left;
        }
        if (ahead && (keys & (Left | Right)) == 0) {
            keys &= ~LockOnMode; // LOCK-ON MODE would hold the ship to half speed, below the fortress's
        }
    }
    if (const char* ts = std::getenv("AUTOPILOT_TRACE_STATION");
        ts != nullptr && frame_ % std::atoi(ts) == 0) {
        const Boss* wp = Boss::FindBossByKind(kWeakPoint);
        const Boss* hatch = Boss::FindBossByKind(1040);
        std::printf(
            "   bow %d: to spot %.0f,%.0f weak point %.0f,%.0f want %.2f speed %.2f side %.2f keys %02x "
            "weak point hp %.0f/%.0f layer %d state %d hatch hp %.0f half %.0f\n",
            frame_, tx, ty, px, py, want, forwardSpeed, sideSpeed, keys, wp ? wp->hp : -1.0f,
            wp ? wp->maxHp : -1.0f, wp ? wp->hitLayer : -1, wp ? wp->state : -1, hatch ? hatch->hp : -1.0f,
            hatch ? hatch->hitHalfH : -1.0f);
    }
    return keys;
}
