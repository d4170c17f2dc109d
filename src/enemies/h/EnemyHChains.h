#pragma once
// The three segmented chains of the small-enemy pool and the waypoints that lead the first two.
// A chain is a head, links and a tail, each an entry naming its parent (the previous entry) by
// index; the whole chain is made inside the head's set-up, each link during its parent's. The first
// chain's head (21) and the second's (33) ride an EnemyL entry and are led by a waypoint (9000,
// 9001) that wanders near them; the third's head (37) rides a boss and its fifty links stretch out
// and pull back in. The pool calls SetUp from its creation and Step from its update.
#include <cstdint>

class EnemyH;
class TaskEx;

namespace EnemyHChains {

constexpr int32_t kHead1 = 21, kBody1 = 22, kTail1 = 23, kHead2 = 33, kBody2 = 34, kTail2 = 35, kHead3 = 37,
                  kBody3 = 38, kTail3 = 39, kWaypoint1 = 9000, kWaypoint2 = 9001;

// What the set-up asks of the rest of the creation.
constexpr int32_t kSetUpNone = 0, kSetUpDone = 1, kSetUpEndsCreation = 2;

// x and y are the creation's position arguments: a link takes the links still to come and its turn
// rate through them.
int32_t SetUp(EnemyH& pool, int32_t i, float x, float y);
bool Step(EnemyH& pool, int32_t i, TaskEx* ship);

} // namespace EnemyHChains
