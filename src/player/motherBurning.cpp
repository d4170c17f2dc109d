// The hull's end: 300 frames of fire once its hit points have run out, then the final blast.
#include <cmath>

#include "Player.h"
#include "core/KeyGet.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect1.h"
#include "effects/Efect3.h"
#include "effects/Efect4.h"
#include "effects/Explosion.h"
#include "mother.h"

namespace {

// Equipment code passed with 4 to the ship's ApplyEquipment when the hull is finally destroyed.
constexpr int32_t kTechnicalCode = 14;
// playerDockState value at which FinalBlast treats the ship as docked; option.cpp shrinks the pods
// away at the same value.
constexpr int32_t kDocked = 80;

// World offset from the hull centre, not rotated by the hull's angle.
struct Offset {
    float x, y;
};

// A world offset from the hull centre, a scale, and a turn added to the hull's angle for one
// effect entry.
struct Debris {
    float x, y, scale, turn;
};

} // namespace

// Runs once per frame after the hull's hit points are gone, and returns false once FinalBlast has
// deleted the hull. hp falls by 1 per frame, so the fire's stages key on hp: small explosions
// throughout, heavier ones below -200, one pre-blast at -295 and the end below -300. While the
// ship is missing or destroyed, hp is not touched, so the countdown pauses.
bool mother::Burn() {
    const TaskEx* ship = FindTaskByGroup(TaskGroup::Player, 0);
    if (ship == nullptr || ship->state == PlayerState::Destroyed) {
        return true; // the fire waits while the ship is gone
    }
    // Every explosion of the fire is created at a priority just above the hull's own.
    const float p = priority + 0.1f;
    hp -= 1.0f; // from here on hp counts the frames below zero
    // A draw of 0 to 2, a third of all frames, also picks which of the three box centres burns.
    const int32_t r = GameRand() % 9;
    if (r < 3) {
        PlaySe(1);
        if (void* block = AllocTask(sizeof(Explosion), p)) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            // Kind 2 rides the hull's velocity and sits within about 32 px of the chosen box.
            new (block)
                Explosion(2, hitWorldX[r] + static_cast<float>(rx % 64 - 32),
                          hitWorldY[r] + static_cast<float>(ry % 64 - 32), scaleX, scaleY, velX, velY);
        }
        if (void* block = AllocTask(sizeof(Explosion), p)) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            // Kind 3 starts at the box centre with its own drift: rx % 80 / 10 - 4 gives -4.0 to
            // 3.9 px per frame for a non-negative draw.
            new (block) Explosion(3, hitWorldX[r], hitWorldY[r], scaleX, scaleY,
                                  static_cast<float>(rx % 80) / 10.0f - 4.0f,
                                  static_cast<float>(ry % 80) / 10.0f - 4.0f);
        }
    }
    // After 200 burning frames, about one frame in ten adds a pair of larger blasts; r % 3 folds
    // the 0 to 8 draw onto a valid box index.
    if (hp < -200.0f && GameRand() % 10 == 7) {
        PlaySe(9);
        const int32_t b = r % 3;
        if (void* block = AllocTask(sizeof(Explosion), p)) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            // The two blasts mirror each other around the box, one pushed up and left, the other
            // down and right, within 32 px by 64 px.
            new (block) Explosion(0, hitWorldX[b] + 32.0f - static_cast<float>(rx % 64),
                                  hitWorldY[b] + 64.0f - static_cast<float>(ry % 128), scaleX + 1.0f,
                                  scaleY + 1.0f, velX, velY);
        }
        if (void* block = AllocTask(sizeof(Explosion), p)) {
            const int32_t ry = GameRand();
            const int32_t rx = GameRand();
            new (block) Explosion(0, hitWorldX[b] - 32.0f + static_cast<float>(rx % 64),
                                  hitWorldY[b] - 64.0f + static_cast<float>(ry % 128), scaleX + 1.0f,
                                  scaleY + 1.0f, velX, velY);
        }
    }
    // FinalBlast deletes the hull, so false tells the caller to stop touching this task.
    if (hp < -300.0f) {
        FinalBlast();
        return false;
    }
    // hp drops by exactly 1 per frame here, so the window (-296, -295] is crossed in one frame
    // only: the pre-blast fires once, about five frames before the end.
    if (std::trunc(hp) == -295.0f) {
        BlastBeforeTheEnd();
    }
    return true;
}

// One Efect4 entry at the centre and four enlarged explosions, two fore and aft and two at the
// sides.
void mother::BlastBeforeTheEnd() {
    const float p = priority + 0.1f;
    if (auto* efect4 = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
        efect4->AddEntry(20, worldX, worldY, 0.5f, 0.0f, 0);
    }
    for (Offset o : {Offset{-32.0f, -160.0f}, Offset{-24.0f, 160.0f}}) {
        CreateTask<Explosion>(p, 0, worldX + o.x, worldY + o.y, scaleX + 1.25f, scaleY + 1.25f, velX, velY);
    }
    for (Offset o : {Offset{-128.0f, -16.0f}, Offset{128.0f, 8.0f}}) {
        CreateTask<Explosion>(p, 0, worldX + o.x, worldY + o.y, scaleX + 1.15f, scaleY + 1.25f, velX, velY);
    }
}

// Order matters: every effect and the KeyGet record read worldX, worldY and angle, so DeleteTask
// must come last.
void mother::FinalBlast() {
    const float p = priority + 0.1f;
    PlaySe(9);
    // Five blasts along the hull's length, from -160 to 160 px in world Y.
    for (Offset o : {Offset{0.0f, -128.0f}, Offset{-32.0f, -160.0f}, Offset{0.0f, 0.0f}, Offset{0.0f, 128.0f},
                     Offset{-24.0f, 160.0f}}) {
        CreateTask<Explosion>(p, 0, worldX + o.x, worldY + o.y, scaleX + 1.25f, scaleY + 1.25f, velX, velY);
    }
    if (auto* efect1 = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0))) {
        // Efect1 entries of kind 2 around the centre, each with its own scale and turn.
        static const Debris kWrecks[] = {{64.0f, 0.0f, 2.25f, 0.0f},   {-64.0f, 0.0f, 1.45f, 0.2f},
                                         {0.0f, 64.0f, 1.75f, 0.5f},   {0.0f, -64.0f, 1.85f, 0.6f},
                                         {64.0f, 64.0f, 1.95f, -1.2f}, {-64.0f, -64.0f, 2.15f, -2.0f}};
        for (const Debris& d : kWrecks) {
            efect1->AddEntry(2, worldX + d.x, worldY + d.y, d.scale, angle + d.turn, 1.0f, -1, 0);
        }
    }
    if (auto* efect3 = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0))) {
        // Efect3 entries of kind 3 spread within 64 px of the centre.
        static const Debris kMarks[] = {{64.0f, 0.0f, 1.0f, 0.0f},   {-64.0f, 0.0f, 2.0f, 0.5f},
                                        {32.0f, 0.0f, 1.0f, -0.5f},  {-32.0f, 0.0f, 1.0f, 0.0f},
                                        {0.0f, 32.0f, 1.0f, 0.0f},   {0.0f, -32.0f, 1.5f, 0.2f},
                                        {32.0f, 32.0f, 1.5f, 0.0f},  {-32.0f, -32.0f, 1.5f, 0.2f},
                                        {-64.0f, 64.0f, 1.0f, 0.0f}, {-64.0f, -64.0f, 1.5f, 0.0f}};
        for (const Debris& d : kMarks) {
            efect3->AddEntry(3, worldX + d.x, worldY + d.y, d.scale, angle + d.turn);
        }
    }
    if (auto* ship = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0))) {
        if (playerDockState == kDocked) {
            ship->TakeDamage(99, 99999.0f); // the docked ship goes down with its carrier
        }
        // Applied whether or not the ship was docked.
        ship->ApplyEquipment(4, kTechnicalCode);
    }
    if (auto* keys = static_cast<KeyGet*>(FindTaskByGroup(TaskGroup::KeyGet, 0))) {
        // The next mother ship is built where this one went down.
        keys->lastMotherX = worldX;
        keys->lastMotherY = worldY;
        keys->lastMotherAngle = angle;
    }
    DeleteTask(this);
}
