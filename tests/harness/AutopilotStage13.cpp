// The final stage as the pilot flies it: a section is left by its floor elevator, and the way there
// runs between walls that push the ship back and barriers that destroy it. The pilot plans the way
// over the section's map as a player reads it off the screen and the radar (the walls and barriers
// standing round the ship, the elevator, the boss's ground), and flies it cell by cell, firing ahead.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <queue>

#include "Autopilot.h"
#include "bosses/Boss.h"
#include "bosses/BossC.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/m/EnemyM.h"
#include "enemies/m/EnemyMGround.h"
#include "enemies/z/EnemyZ.h"
#include "player/Player.h"
#include "shots/EnemyShot2.h"
#include "stages/Stage13.h"

namespace {

using namespace KeyBit;

constexpr float kCell = 32.0f;
constexpr int32_t kPhasePlay = 2;
constexpr int32_t kUnreached = 1 << 30;
// What a cell holds for the way: open, close to something (dearer), or closed.
constexpr uint8_t kOpen = 0, kNear = 1, kClosed = 2;
// What a large object's box holds before the object first places it.
constexpr float kUnplacedBox = 99999.0f;

int32_t Wrap(int32_t v, int32_t n) {
    v %= n;
    return v < 0 ? v + n : v;
}

struct Grid {
    int32_t cols = 0, rows = 0;
    std::vector<uint8_t> mark;
    size_t At(int32_t col, int32_t row) const {
        return static_cast<size_t>(Wrap(row, rows)) * static_cast<size_t>(cols) +
               static_cast<size_t>(Wrap(col, cols));
    }
    // Every cell whose centre lies within `reach` of (x, y) on both axes gets at least `level`.
    void Cover(float x, float y, float reach, uint8_t level) {
        const auto c0 = static_cast<int32_t>(std::floor((x - reach) / kCell));
        const auto c1 = static_cast<int32_t>(std::floor((x + reach) / kCell));
        const auto r0 = static_cast<int32_t>(std::floor((y - reach) / kCell));
        const auto r1 = static_cast<int32_t>(std::floor((y + reach) / kCell));
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) {
                const float cx = c * kCell + kCell / 2.0f, cy = r * kCell + kCell / 2.0f;
                if (std::fabs(cx - x) < reach && std::fabs(cy - y) < reach) {
                    uint8_t& m = mark[At(c, r)];
                    m = m > level ? m : level;
                }
            }
        }
    }
    // A box that must not be touched: closed round it, dearer a little farther out.
    void Obstacle(float x, float y, float reach) {
        Cover(x, y, reach, kClosed);
        Cover(x, y, reach + 24.0f, kNear);
    }
};

// The walls standing on the section's ground structures (each pushes the ship back), by their boxes.
void MarkWalls(Grid& g, const EnemyZ& pool) {
    // The wall boxes are 16 each side, the ship counts 12 each side against them.
    constexpr float kWallReach = 16.0f + 12.0f + 6.0f;
    const int32_t n = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < n; ++k) {
        const auto* m = static_cast<const EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, k));
        if (m == nullptr || m->state == 41 || m->state == 42 || m->state == 43) {
            continue;
        }
        if (!EnemyMGround::IsWallKind(m->kind)) {
            // Any other large object: its boxes where they stand now, those it has placed.
            const bool wide = m->kind > 600 && m->kind < 900;
            const float reach = m->hitHalfW + (wide ? 12.0f : 6.0f) + 6.0f;
            for (int32_t i = 0; i < m->hitBoxCount && i < EnemyM::kMaxBoxes; ++i) {
                if (m->boxWorldX[i] != kUnplacedBox || m->boxWorldY[i] != kUnplacedBox) {
                    g.Obstacle(m->boxWorldX[i], m->boxWorldY[i], reach);
                }
            }
            continue;
        }
        if (m->linkId < 0 || m->linkId >= EnemyZ::kEntries) {
            continue;
        }
        EnemyMGround::WallArt art{};
        if (!EnemyMGround::DescribeWall(m->kind, 13, m->kindParam, art)) {
            continue;
        }
        const float ex = pool.e.worldX[m->linkId], ey = pool.e.worldY[m->linkId];
        for (int32_t i = 0; i < art.boxes && i < EnemyM::kMaxBoxes; ++i) {
            g.Obstacle(ex + art.xs[i], ey + art.ys[i], kWallReach);
        }
    }
}

// The barriers that close the elevators (they destroy the ship) while they are still deadly, and
// the long structures whose boxes hurt on contact.
void MarkBarriers(Grid& g, const EnemyZ& pool) {
    for (int32_t i = 0; i < pool.usedCount() && i < EnemyZ::kEntries; ++i) {
        const int32_t kind = pool.e.kind[i];
        if (kind == Stage13::kGateKind && (pool.e.state[i] != 45 || pool.e.alpha[i] > 62)) {
            const float a = pool.e.angle[i];
            for (int32_t j = 0; j < 5; ++j) {
                const float d = 64.0f * static_cast<float>(j) - 128.0f;
                g.Obstacle(pool.e.worldX[i] - std::cos(a) * d, pool.e.worldY[i] - std::sin(a) * d,
                           32.0f + 6.0f + 26.0f);
            }
        } else if (kind >= 650 && kind <= 655 && pool.e.subBoxCount[i] > 1) {
            for (int32_t j = 0; j < pool.e.subBoxCount[i] && j < kSubBoxes; ++j) {
                g.Obstacle(pool.e.subWorldX[i][j], pool.e.subWorldY[i][j],
                           pool.e.hitHalfW[i] + 12.0f + 12.0f);
            }
        }
    }
}

// The long structures' walls mirrored into the other pool.
void MarkMirrors(Grid& g) {
    const auto* pool = static_cast<const EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    for (int32_t i = 0; pool != nullptr && i < pool->usedCount() && i < EnemyL::kEntries; ++i) {
        if ((pool->e.kind[i] == 654 || pool->e.kind[i] == 655) && pool->e.state[i] != 63) {
            for (int32_t j = 0; j < pool->e.subBoxCount[i] && j < kSubBoxes; ++j) {
                g.Obstacle(pool->e.subWorldX[i][j], pool->e.subWorldY[i][j], pool->e.hitHalfW[i] + 18.0f);
            }
        }
    }
}

// A world point as the screen shows it from the ship: (dx, dy) from the view anchor.
void OnScreen(float wx, float wy, int32_t cols, int32_t rows, float& dx, float& dy) {
    float ox = wx - cameraX, oy = wy - cameraY;
    const float w = static_cast<float>(cols) * kCell, h = static_cast<float>(rows) * kCell;
    ox -= w * std::round(ox / w);
    oy -= h * std::round(oy / h);
    const float d = std::sqrt(ox * ox + oy * oy);
    const float a = std::atan2(oy, ox) + viewAngle;
    dx = std::cos(a) * d;
    dy = std::sin(a) * d;
}

// AUTOPILOT_WAY_DUMP=N prints the planned map round the ship (60 x 60 cells) every N plans: # closed,
// + near, G goal, S the ship.
// AUTOPILOT_WAY_SECTION=S keeps to the plans of section S.
void DumpWay(const Grid& g, const std::vector<size_t>& goals, int32_t section) {
    static int plans = 0;
    const char* every = std::getenv("AUTOPILOT_WAY_DUMP");
    const char* only = std::getenv("AUTOPILOT_WAY_SECTION");
    if (every == nullptr || std::atoi(every) <= 0 || (only != nullptr && std::atoi(only) != section) ||
        plans++ % std::atoi(every) != 0) {
        return;
    }
    const auto col = static_cast<int32_t>(std::floor(cameraX / kCell));
    const auto row = static_cast<int32_t>(std::floor(cameraY / kCell));
    std::printf("way at cell %d,%d, %zu goal cells\n", col, row, goals.size());
    for (int32_t r = row - 30; r < row + 30; ++r) {
        char line[64] = {};
        for (int32_t c = col - 30; c < col + 30; ++c) {
            const size_t at = g.At(c, r);
            char ch = ".+#"[g.mark[at]];
            for (size_t goal : goals) {
                ch = goal == at ? 'G' : ch;
            }
            line[c - col + 30] = r == row && c == col ? 'S' : ch;
        }
        std::printf("%4d %s\n", Wrap(r, g.rows), line);
    }
}

// AUTOPILOT_TRACE_BOSS prints the last boss's objects every 200 frames of the fight.
void TraceFinalBoss(int frame) {
    if (std::getenv("AUTOPILOT_TRACE_BOSS") == nullptr || frame % 200 != 0) {
        return;
    }
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < n; ++k) {
        const auto* b = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
        std::printf("  boss %d hp %.0f/%.0f state %d at %.0f,%.0f boxes %d\n", b->kind, b->hp, b->maxHp,
                    b->state, b->screenX - viewAnchorX, b->screenY - viewAnchorY, b->hitBoxCount);
    }
}

} // namespace

void Autopilot::PlanFinalStageWay() {
    auto* stage = static_cast<Stage13*>(FindTaskByGroup(TaskGroup::Stage, 0));
    const auto* pool = static_cast<const EnemyZ*>(FindTaskByGroup(TaskGroup::EnemyZ, 0));
    if (stage == nullptr || pool == nullptr || stage->mapCols <= 0 || stage->mapRows <= 0 ||
        stage->mapCols > Stage13::kCapacity || stage->mapRows > Stage13::kCapacity) {
        wayCost_.clear();
        return;
    }
    Grid g;
    g.cols = stage->mapCols, g.rows = stage->mapRows;
    g.mark.assign(static_cast<size_t>(g.cols) * static_cast<size_t>(g.rows), kOpen);
    // A vent destroys the ship that flies over it.
    for (int32_t r = 0; r < g.rows; ++r) {
        for (int32_t c = 0; c < g.cols; ++c) {
            if (stage->cells[r * Stage13::kCapacity + c] == Stage13::kVent) {
                g.Obstacle(c * kCell + kCell / 2.0f, r * kCell + kCell / 2.0f, 24.0f);
            }
        }
    }
    MarkWalls(g, *pool);
    MarkBarriers(g, *pool);
    MarkMirrors(g);

    // The goal: the elevator out of the section; in the last section, the boss's ground.
    std::vector<size_t> goals;
    if (stage->section < Stage13::kSections - 1) {
        for (int32_t i = 0; i < pool->usedCount() && i < EnemyZ::kEntries; ++i) {
            if (pool->e.kind[i] == Stage13::kExitKind) {
                const auto c = static_cast<int32_t>(std::floor(pool->e.worldX[i] / kCell));
                const auto r = static_cast<int32_t>(std::floor(pool->e.worldY[i] / kCell));
                goals.push_back(g.At(c, r));
                break;
            }
        }
    } else {
        for (int32_t r = 0; r < g.rows; ++r) {
            for (int32_t c = 0; c < g.cols; ++c) {
                if (stage->cells[r * Stage13::kCapacity + c] == Stage13::kBossTrigger) {
                    goals.push_back(g.At(c, r));
                }
            }
        }
    }
    wayCols_ = g.cols, wayRows_ = g.rows;
    DumpWay(g, goals, stage->section);
    wayCost_.assign(g.mark.size(), kUnreached);
    using Item = std::pair<int32_t, size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (size_t at : goals) {
        wayCost_[at] = 0;
        open.push({0, at});
    }
    while (!open.empty()) {
        const auto [cost, at] = open.top();
        open.pop();
        if (cost != wayCost_[at]) {
            continue;
        }
        const auto col = static_cast<int32_t>(at % static_cast<size_t>(g.cols));
        const auto row = static_cast<int32_t>(at / static_cast<size_t>(g.cols));
        for (int32_t dr = -1; dr <= 1; ++dr) {
            for (int32_t dc = -1; dc <= 1; ++dc) {
                if (dr == 0 && dc == 0) {
                    continue;
                }
                const size_t next = g.At(col + dc, row + dr);
                if (g.mark[next] == kClosed) {
                    continue;
                }
                // No corner is cut past a closed cell.
                if (dr != 0 && dc != 0 &&
                    (g.mark[g.At(col + dc, row)] == kClosed || g.mark[g.At(col, row + dr)] == kClosed)) {
                    continue;
                }
                const int32_t step = (dr != 0 && dc != 0 ? 14 : 10) + (g.mark[next] == kNear ? 30 : 0);
                if (cost + step < wayCost_[next]) {
                    wayCost_[next] = cost + step;
                    open.push({cost + step, next});
                }
            }
        }
    }
}

// Four cells on along the way from the ship's cell, or the way's end when it is nearer. False
// when no way is known from here.
bool Autopilot::NextWayPoint(float& wx, float& wy) {
    if (wayCost_.empty()) {
        return false;
    }
    auto col = static_cast<int32_t>(std::floor(cameraX / kCell));
    auto row = static_cast<int32_t>(std::floor(cameraY / kCell));
    const auto cost = [this](int32_t c, int32_t r) {
        return wayCost_[static_cast<size_t>(Wrap(r, wayRows_)) * static_cast<size_t>(wayCols_) +
                        static_cast<size_t>(Wrap(c, wayCols_))];
    };
    // Pushed into a closed cell: back to the nearest cell with a way.
    if (cost(col, row) >= kUnreached) {
        int32_t best = kUnreached, bestCol = col, bestRow = row;
        for (int32_t dr = -3; dr <= 3; ++dr) {
            for (int32_t dc = -3; dc <= 3; ++dc) {
                const int32_t c = cost(col + dc, row + dr);
                const int32_t rank = c >= kUnreached ? kUnreached : (dr * dr + dc * dc) * 1000 + c;
                if (rank < best) {
                    best = rank, bestCol = col + dc, bestRow = row + dr;
                }
            }
        }
        col = bestCol, row = bestRow;
    }
    for (int step = 0; step < 4; ++step) {
        int32_t bestCol = col, bestRow = row, best = cost(col, row);
        for (int32_t dr = -1; dr <= 1; ++dr) {
            for (int32_t dc = -1; dc <= 1; ++dc) {
                if (cost(col + dc, row + dr) < best) {
                    best = cost(col + dc, row + dr), bestCol = col + dc, bestRow = row + dr;
                }
            }
        }
        if (best >= kUnreached || (bestCol == col && bestRow == row)) {
            break;
        }
        col = bestCol, row = bestRow;
    }
    if (cost(col, row) >= kUnreached) {
        return false;
    }
    wx = static_cast<float>(col) * kCell + kCell / 2.0f;
    wy = static_cast<float>(row) * kCell + kCell / 2.0f;
    return true;
}

uint32_t Autopilot::FinalStageKeys() {
    const auto* stage = static_cast<const Stage13*>(FindTaskByGroup(TaskGroup::Stage, 0));
    if (stage == nullptr || gamePhase != kPhasePlay) {
        return 0;
    }
    if (stage->section != planSection_ || frame_ - planFrame_ >= 15) {
        PlanFinalStageWay();
        planSection_ = stage->section;
        planFrame_ = frame_;
    }
    float wx = 0.0f, wy = 0.0f;
    if (!NextWayPoint(wx, wy)) {
        aim_ = Aim::Nothing;
        return MainWeapon;
    }
    float dx = 0.0f, dy = 0.0f;
    OnScreen(wx, wy, wayCols_, wayRows_, dx, dy);
    aim_ = Aim::Target;
    aimX = dx, aimY = dy;
    // Turning at speed swings wide of a narrow way: the heading is held (LOCK-ON MODE) and the
    // ship slides toward the point, forward, back and sideways.
    uint32_t keys = LockOnMode | MainWeapon;
    if (std::fabs(dx) >= std::fabs(dy) * 0.4f && std::fabs(dx) > 4.0f) {
        keys |= dx > 0.0f ? Right : Left;
    }
    if (std::fabs(dy) >= std::fabs(dx) * 0.4f && std::fabs(dy) > 4.0f) {
        keys |= dy > 0.0f ? Down : Up;
    }
    return keys;
}

// What flies at the ship in the last fight: the bullets, the boss's orbs and creatures, each with
// its motion on the screen since the last frame, and the boss's boxes where they stand.
void Autopilot::TrackThreats() {
    threatCount_ = 0;
    const auto add = [this](float x, float y, float vx, float vy, float halfW, float halfH) {
        if (threatCount_ < kMaxThreats) {
            threats_[threatCount_++] = {x, y, vx, vy, halfW, halfH};
        }
    };
    // The ship's own box is 6 each side; a few pixels more are kept as a margin.
    constexpr float kShipHalf = 6.0f + 3.0f;
    if (const auto* pool = static_cast<const EnemyShot2*>(FindTaskByGroup(TaskGroup::EnemyShot2, 0))) {
        const auto& e = pool->e;
        const int32_t used = pool->usedCount() < 700 ? pool->usedCount() : 700;
        for (int32_t i = 0; i < 700; ++i) {
            const int32_t type = i < used ? e.shotType[i] : BulletType::Free;
            const float px = e.screenX[i] - viewAnchorX, py = e.screenY[i] - viewAnchorY;
            const bool seen = bulletType_[i] == type;
            const float vx = px - bulletX_[i], vy = py - bulletY_[i];
            bulletType_[i] = type, bulletX_[i] = px, bulletY_[i] = py;
            if (!seen || type == BulletType::Free ||
                (e.hitState[i] != BulletHit::Harmful && e.hitState[i] != BulletHit::Settled)) {
                continue;
            }
            add(px, py, vx, vy, kShipHalf + e.hitHalfW[i], kShipHalf + e.hitHalfH[i]);
        }
    }
    if (const auto* pool = static_cast<const EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0))) {
        const int32_t used = pool->usedCount() < EnemyH::kEntries ? pool->usedCount() : EnemyH::kEntries;
        for (int32_t i = 0; i < EnemyH::kEntries; ++i) {
            const int32_t kind = i < used ? pool->e.kind[i] : kFreeEntryKind;
            const float px = pool->e.boxX[i] - viewAnchorX, py = pool->e.boxY[i] - viewAnchorY;
            const bool seen = orbKind_[i] == kind;
            const float vx = px - orbX_[i], vy = py - orbY_[i];
            orbKind_[i] = kind, orbX_[i] = px, orbY_[i] = py;
            if (!seen || kind == kFreeEntryKind || kind == kDeadEntryKind || pool->e.hitLayer[i] == 77) {
                continue;
            }
            add(px, py, vx, vy, 40.0f, 40.0f);
        }
    }
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < n; ++k) {
        const auto* b = static_cast<const Boss*>(FindTaskByGroup(TaskGroup::Boss, k));
        if (b == nullptr || (b->state != Boss::kInPlay && b->state != Boss::kHitFlash)) {
            continue;
        }
        for (int32_t j = 0; j < b->hitBoxCount && j < Boss::kMaxBoxes; ++j) {
            add(b->boxScreenX[j] - viewAnchorX, b->boxScreenY[j] - viewAnchorY, 0.0f, 0.0f,
                b->hitHalfW + 36.0f, b->hitHalfH + 36.0f);
        }
    }
}

uint32_t Autopilot::Evade(uint32_t wanted) {
    // The ship's speed on the screen now (right and down positive) and where each choice of keys
    // takes it: LOCK-ON MODE slides at up to 4 px a frame on either axis, the forward key alone
    // flies at up to 8; speeds change by a quarter pixel a frame.
    const float nowX = sideSpeed, nowY = -forwardSpeed;
    struct Choice {
        uint32_t keys;
        float vx, vy;
    };
    Choice choices[10];
    int count = 0;
    const float wantVy = (wanted & Up) != 0     ? ((wanted & LockOnMode) != 0 ? -4.0f : -8.0f)
                         : (wanted & Down) != 0 ? 4.0f
                                                : 0.0f;
    const float wantVx = (wanted & LockOnMode) == 0
                             ? 0.0f
                             : ((wanted & Right) != 0 ? 4.0f : ((wanted & Left) != 0 ? -4.0f : 0.0f));
    choices[count++] = {wanted, wantVx, wantVy};
    for (int sy = -1; sy <= 1; ++sy) {
        for (int sx = -1; sx <= 1; ++sx) {
            uint32_t keys = LockOnMode | MainWeapon;
            keys |= sx < 0 ? Left : (sx > 0 ? Right : 0u);
            keys |= sy < 0 ? Up : (sy > 0 ? Down : 0u);
            choices[count++] = {keys, 4.0f * static_cast<float>(sx), 4.0f * static_cast<float>(sy)};
        }
    }
    constexpr int kHorizon = 40;
    constexpr float kAccel = 0.25f;
    // How far the choice moves the ship, over t frames, beside where its present speed takes it.
    const auto shift = [](float dv, float t) {
        const float ramp = std::fabs(dv) / kAccel;
        const float s = dv > 0.0f ? 1.0f : -1.0f;
        return t < ramp ? s * 0.5f * kAccel * t * t : dv * (t - ramp / 2.0f);
    };
    // A vent on the way destroys the ship: a choice that carries it over one, or near one, is no
    // choice; one that leaves the boss's ground (where the boss cannot follow) is a poor one.
    auto* stage = static_cast<Stage13*>(FindTaskByGroup(TaskGroup::Stage, 0));
    const float turnC = std::cos(viewAngle), turnS = std::sin(viewAngle);
    const auto ground = [&](float ox, float oy) {
        if (stage == nullptr) {
            return 0;
        }
        const float wx = cameraX + ox * turnC + oy * turnS, wy = cameraY - ox * turnS + oy * turnC;
        int worst = 0;
        for (const float ex : {-14.0f, 14.0f}) {
            for (const float ey : {-14.0f, 14.0f}) {
                const int32_t tile = stage->TileAt(wx + ex, wy + ey);
                if (tile == Stage13::kVent) {
                    return 2;
                }
                if (tile != Stage13::kBossTrigger && tile != 0 && tile != 45) {
                    worst = 1;
                }
            }
        }
        return worst;
    };
    float bestClear = -1e30f;
    uint32_t bestKeys = wanted;
    for (int c = 0; c < count; ++c) {
        float clear = 1e30f, penalty = 0.0f;
        for (int t = 2; t <= kHorizon; t += 2) {
            const float ft = static_cast<float>(t);
            const int g = ground(nowX * ft + shift(choices[c].vx - nowX, ft),
                                 nowY * ft + shift(choices[c].vy - nowY, ft));
            if (g == 2) {
                penalty = 1e30f;
                break;
            }
            penalty += g == 1 ? 100.0f : 0.0f;
        }
        if (penalty >= 1e30f) {
            continue;
        }
        for (int t = 1; t <= kHorizon && clear > -1e29f; ++t) {
            const float ft = static_cast<float>(t);
            const float ox = shift(choices[c].vx - nowX, ft), oy = shift(choices[c].vy - nowY, ft);
            for (int i = 0; i < threatCount_; ++i) {
                const Threat& h = threats_[i];
                const float dx = std::fabs(h.x + h.vx * ft - ox) - h.halfW;
                const float dy = std::fabs(h.y + h.vy * ft - oy) - h.halfH;
                // Nearer frames count for more: a close pass far ahead can still be mended.
                const float gap = (dx > dy ? dx : dy) + ft * 0.25f;
                clear = gap < clear ? gap : clear;
            }
        }
        clear -= penalty;
        if (c == 0 && clear >= 6.0f) {
            return wanted; // what the fight wants is safe enough
        }
        if (clear > bestClear) {
            bestClear = clear, bestKeys = choices[c].keys;
        }
    }
    return bestKeys;
}

uint32_t Autopilot::FinalBossKeys() {
    TraceFinalBoss(frame_);
    TrackThreats();
    // The parts that take shots: the two arm cannons while they stand, then the core.
    const BossC* core = nullptr;
    const BossC* mark = nullptr;
    const int32_t n = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < n; ++k) {
        const auto* b = dynamic_cast<const BossC*>(FindTaskByGroup(TaskGroup::Boss, k));
        if (b == nullptr || b->hp < 0.0f || (b->state != Boss::kInPlay && b->state != Boss::kHitFlash)) {
            continue;
        }
        if (b->kind == BossC::kCore) {
            core = b;
        } else if ((b->kind == BossC::kCannonA || b->kind == BossC::kCannonB) && mark == nullptr) {
            mark = b;
        }
    }
    if (mark == nullptr) {
        mark = core;
    }
    if (core == nullptr || mark == nullptr) {
        aim_ = Aim::Nothing;
        return Evade(0);
    }
    const float cx = core->screenX - viewAnchorX, cy = core->screenY - viewAnchorY;
    const float coreDistance = std::sqrt(cx * cx + cy * cy);
    const auto* ship = static_cast<const Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    aim_ = Aim::Boss;
    // Shield down or low: far from the core until it is whole again; nothing held once clear (the
    // shield comes back faster so).
    if (ship != nullptr && (ship->shieldWorking == -1 || ship->shield < ship->shieldMax * 0.5f)) {
        aimX = cx, aimY = cy;
        if (coreDistance > 700.0f) {
            return Evade(0);
        }
        const float bearing = std::atan2(cx, -cy);
        uint32_t keys = Up;
        if (std::fabs(bearing) < 2.6f) {
            keys |= bearing > 0.0f ? Left : Right;
        }
        return Evade(keys);
    }
    const float dx = mark->screenX - viewAnchorX, dy = mark->screenY - viewAnchorY;
    aimX = dx, aimY = dy;
    const float bearing = std::atan2(dx, -dy);
    const float distance = std::sqrt(dx * dx + dy * dy);
    uint32_t keys = MainWeapon;
    if (bearing > 0.06f) {
        keys |= Right;
    } else if (bearing < -0.06f) {
        keys |= Left;
    }
    if (coreDistance < 380.0f) {
        keys |= Down;
    } else if (std::fabs(bearing) < 0.6f && distance > 520.0f) {
        keys |= Up;
    }
    if (frame_ % 90 == 0) {
        keys |= SubWeapon;
    }
    return Evade(keys);
}
