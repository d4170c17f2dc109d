#pragma once
// The calls the enemy placer makes into the pools, the large enemies and the boss classes, each
// through one replaceable route: the game's own goes to the partner's member where it exists and
// otherwise logs one line once and answers "nothing made". Tests put recording fakes in.
#include <cstdint>

class TaskEx;

struct ControlEnemyPartners {
    // EnemyL::AddEntry(kind, x, y, angle, serial, ownerId, param)
    void (*addEnemyL)(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                      int32_t owner, int32_t param);
    // EnemyH::AddEntry(kind, x, y, angle, serial, ownerId)
    void (*addEnemyH)(TaskEx* pool, int32_t kind, float x, float y, float angle, int32_t serial,
                      int32_t owner);
    // Efect1::AddEntry(type, x, y, scale, angle, param, link, variant)
    void (*addEfect1)(TaskEx* pool, int32_t type, float x, float y, float scale, float angle, float param,
                      int32_t link, int32_t variant);
    // A block for one large enemy at that priority; null when none can be had.
    void* (*allocEnemyM)(float priority);
    // EnemyM::EnemyM(kind, x, y, angle, serial, linkIndex, size, mode) on a block from allocEnemyM.
    void (*makeEnemyM)(void* block, int32_t kind, float x, float y, float angle, int32_t serial,
                       int32_t linkIndex, float size, int32_t mode);
    // A boss class whose objects cannot be made yet: its set is skipped (said once per stage).
    void (*reportBossSkipped)(int32_t stage, const char* bossClass);
    // A stage whose placement set is not in the game yet.
    void (*reportSetMissing)(int32_t stage);
};

extern ControlEnemyPartners controlEnemyPartners;
// Puts the game's own routes back and lets the skip reports speak again.
void ResetControlEnemyPartners();
