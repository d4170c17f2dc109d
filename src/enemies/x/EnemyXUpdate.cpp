// The pool's frame: the one-frame flash ends, each entry runs its kind's step (the blocks and the
// spoke pieces here, the arm in EnemyXArm.cpp), then the tail wraps the entry and all its circles
// around the camera, projects them and applies the stage's shadow rule.
#include <cmath>

#include "enemies/m/EnemyM.h"
#include "enemies/pool/EnemyPartners.h"
#include "enemies/x/EnemyX.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect2.h"
#include "stages/StageBase.h"

namespace {

constexpr int32_t kBlockStage = 11;
// Margin beyond the field edges past which FarAway returns a block to the map.
constexpr float kFarAway = 640.0f;

// Kinds 1-15 are the four-quarter blocks, matching kQuarterBits' non-empty entries.
bool FourQuarterBlock(int32_t k) {
    return k >= 1 && k <= 15;
}

// The blocks with fewer quarters or none: 16-19, 24-27, 32-35, 40-43.
bool OtherBlock(int32_t k) {
    return (k >= 16 && k <= 19) || (k >= 24 && k <= 27) || (k >= 32 && k <= 35) || (k >= 40 && k <= 43);
}

// The subset of the other blocks whose circles are laid out like the four-quarter blocks'
// quarters.
bool OneQuarterBlock(int32_t k) {
    return k == 16 || k == 19 || k == 40 || k == 43;
}

} // namespace

void EnemyX::Update() {
    if (EntryCore::Paused()) {
        return;
    }
    for (int32_t i = 0; i < counter && i < kEntries; ++i) {
        if (!Live(i)) {
            continue;
        }
        // Reset for every entry. StepSpoke raises it to 6 only when it finds a living owner, and
        // otherwise the spoke skips contact and animation.
        ownerFound = 2;
        // The flash state set by a hit lasts one update. Draw shows it red until this reset.
        if (e.state[i] == 3) {
            e.state[i] = 2;
        }
        if (!Behave(i)) {
            return; // an arm root found bosses but no ship: the frame's update ends here
        }
        // The tail runs after the step, so the screen positions match this frame's movement.
        Tail(i);
    }
}

bool EnemyX::Behave(int32_t i) {
    const int32_t k = e.kind[i];
    // The block kinds are tested before the switch. Unknown kinds do nothing here but still go
    // through the tail.
    if (FourQuarterBlock(k) || OtherBlock(k)) {
        StepBlock(i);
        return true;
    }
    switch (k) {
    case kSpoke:
        StepSpoke(i);
        return true;
    case kArmRoot:
        return StepRoot(i);
    case kArmSegment:
    case kArmOuterSegment:
        StepSegment(i);
        return true;
    case kArmJoint:
        StepJoint(i);
        return true;
    case kArmTip:
        StepTip(i);
        return true;
    default:
        return true;
    }
}

// A block whose last screen position lies more than 640 px outside the field goes back into the
// block field's map in its present shape (stage 11 only).
bool EnemyX::FarAway(int32_t i) {
    if (stageId != kBlockStage) {
        return false;
    }
    const float x = e.boxX[i], y = e.boxY[i];
    if (!(x < fieldLeft - kFarAway || x > fieldRight + kFarAway || y < fieldTop - kFarAway ||
          y > fieldBottom + kFarAway)) {
        return false;
    }
    if (auto* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0))) {
        stage->SetTile(0, e.worldX[i], e.worldY[i], e.kind[i]);
    }
    RemoveEntry(EntryIndex(i));
    return true;
}

// The standing quarters sit on the block's diagonals, 10 px from its centre.
void EnemyX::QuarterCircles(int32_t i) {
    for (int32_t k = 0; k < e.circleCount[i] && k < kCircles; ++k) {
        if (e.circleAlive[i][k] != 1) {
            continue;
        }
        // The angles step about 90 degrees from a 45-degree start. Example: at angle 0, circle 0
        // sits at about (x - 7.07, y - 7.07).
        const float a = static_cast<float>(k) * 1.57f + e.angle[i] + 0.785f;
        e.circleX[i][k] = e.worldX[i] - std::cos(a) * 10.0f;
        e.circleY[i][k] = e.worldY[i] - std::sin(a) * 10.0f;
    }
}

void EnemyX::StepBlock(int32_t i) {
    if (FarAway(i)) {
        return;
    }
    const int32_t k = e.kind[i];
    if (FourQuarterBlock(k) || OneQuarterBlock(k)) {
        QuarterCircles(i);
    } else {
        // Blocks without that layout stack all their circles at the centre.
        for (int32_t c = 0; c < e.circleCount[i] && c < kCircles; ++c) {
            e.circleX[i][c] = e.worldX[i];
            e.circleY[i][c] = e.worldY[i];
        }
    }
    // Ship contact is tested only for four-quarter blocks or blocks that have circles.
    if (FourQuarterBlock(k) || e.circleCount[i] != 0) {
        HitTestPlayer(EntryIndex(i));
    }
}

void EnemyX::StepSpoke(int32_t i) {
    const int32_t owners = CountTasksOfGroup(TaskGroup::EnemyM);
    // The owner is found among the EnemyM tasks by matching its serial to ownerId. Its scale, hit
    // sizes, turn, alpha, state and layer are copied, and the angle accumulates the turn.
    for (int32_t n = 0; n < owners; ++n) {
        auto* owner = static_cast<EnemyM*>(FindTaskByGroup(TaskGroup::EnemyM, n));
        if (owner == nullptr) {
            break;
        }
        TaskInfo info;
        GetTaskInfo(&info, owner);
        if (info.serial != e.ownerId[i]) {
            continue;
        }
        const float sx = owner->scaleX;
        e.scaleX[i] = sx;
        e.scaleY[i] = owner->scaleY;
        e.hitHalfW[i] = sx * 32.0f;
        e.hitHalfH[i] = e.scaleY[i] * 32.0f;
        e.circleHalfW[i] = sx * 16.0f;
        e.circleHalfH[i] = e.scaleY[i] * 16.0f;
        e.turn[i] = owner->turnRate;
        e.angle[i] += e.turn[i];
        // Example: segment 0 at scale 1 sits 80 px from the owner, and segment 2 sits 208 px away.
        const float d = static_cast<float>(e.segment[i] * 64 + 80) * sx;
        e.worldX[i] = info.worldX - std::cos(e.angle[i]) * d;
        e.worldY[i] = info.worldY - std::sin(e.angle[i]) * d;
        e.alpha[i] = info.alpha;
        e.state[i] = info.state;
        e.hitLayer[i] = info.hitLayer;
        // HitTestShot's side report is passed to the owner once, then cleared to -1.
        if (e.hitSide[i] != -1) {
            owner->moveMode = e.hitSide[i] == 503 ? 503 : 502;
            e.hitSide[i] = -1;
        }
        // When the owner's hp goes negative, each segment dies after segment × 4 frames, so outer
        // segments go later; segment 3 waits 12 frames.
        if (info.hp < 0.0f && e.subState[i] == 2) {
            e.state[i] = e.subState[i] = kDying;
            e.deathTimer[i] = e.segment[i] * 4;
        } else {
            ownerFound = 6;
        }
        break;
    }
    for (int32_t k = 0; k < e.circleCount[i] && k < kCircles; ++k) {
        // Four circles sit on the diagonals, 22 px times the scale from the centre.
        const float a = static_cast<float>(k) * 1.57075f + 0.785375f;
        e.circleX[i][k] = e.worldX[i] - std::cos(a + e.angle[i]) * e.scaleX[i] * 22.0f;
        e.circleY[i][k] = e.worldY[i] - std::sin(e.angle[i] + a) * e.scaleX[i] * 22.0f;
    }
    if (ownerFound == 6) {
        HitTestPlayer(EntryIndex(i));
        ArmAnimation(i, false);
    }
    if (e.subState[i] != kDying) {
        return;
    }
    e.deathTimer[i] -= 1;
    // The countdown passes below zero after deathTimer + 1 frames, and only then is the spoke
    // destroyed.
    if (e.deathTimer[i] >= 0) {
        return;
    }
    DestroyEntry(kImmuneHp, EntryIndex(i));
    // No item drops in game phase 11 while targets remain.
    if (!(gamePhase == 11 && targetsDestroyed != targetsNeeded)) {
        if (TaskEx* items = FindTaskByGroup(TaskGroup::Item, 0)) {
            EnemyPartners::Get().AddItem(items, 0, e.worldX[i], e.worldY[i], 0.0f, 100);
        }
    }
    if (auto* smoke = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
        const int32_t r = GameRand();
        // The smoke scale ranges from 2.5 to 3.999.
        const float s = static_cast<float>(r % 1500) / 1000.0f + 2.5f;
        smoke->AddEntry(10, e.worldX[i] + 16.0f, e.worldY[i], s, s, e.angle[i], 1.0f, -1);
    }
}

void EnemyX::Tail(int32_t i) {
    // The entry and each circle are wrapped around the camera before projection, so the box and
    // circle screen positions come from the same wrapped world.
    EntryCore::WrapToCamera(e.worldX[i], e.worldY[i], kPolicy.inclusiveWrap);
    const EntryCore::Projected p = EntryCore::ProjectDirect(e.worldX[i], e.worldY[i]);
    e.boxX[i] = p.x;
    e.boxY[i] = p.y;
    for (int32_t k = 0; k < e.circleCount[i] && k < kCircles; ++k) {
        EntryCore::WrapToCamera(e.circleX[i][k], e.circleY[i][k], kPolicy.inclusiveWrap);
        const EntryCore::Projected c = EntryCore::ProjectDirect(e.circleX[i][k], e.circleY[i][k]);
        e.circleScreenX[i][k] = c.x;
        e.circleScreenY[i][k] = c.y;
    }
    if (stageId == 3) {
        StageShadowRule(i);
    }
}

// On the stage-3 ground a part's shadow falls 64 px along the view; ground cell 63 takes no shadow,
// unless a solid drifting obstacle lies under the shadow's point.
void EnemyX::StageShadowRule(int32_t i) {
    e.shadowMode[i] = 2;
    // The obstacle probe is a 4 px square at the shadow's screen point. A result of 6 keeps mode
    // 2.
    const float px = e.boxX[i] + std::cos(viewAngle) * 64.0f;
    const float py = e.boxY[i] + std::sin(viewAngle) * 64.0f;
    if (const auto* obstacles = static_cast<const Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0))) {
        if (obstacles->HitTestSolid(px - 2.0f, py - 2.0f, px + 2.0f, py + 2.0f) == 6) {
            return;
        }
    }
    if (auto* stage = static_cast<StageBase*>(FindTaskByGroup(TaskGroup::Stage, 0))) {
        // The ground probe uses world x + 64, whatever the view angle.
        if (stage->TileAt(e.worldX[i] + 64.0f, e.worldY[i]) == 63) {
            e.shadowMode[i] = 0;
        }
    }
}
