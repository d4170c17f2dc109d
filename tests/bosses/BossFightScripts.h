#pragma once
// The scripts of the kept boss fights: one a boss class, Boss0 to BossC, each on NORMAL.
#include <vector>

#include "BossFightRun.h"

namespace bossfight {

const std::vector<FightScript>& Fights();

} // namespace bossfight
