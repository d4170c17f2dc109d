/*
 * Both checks return true, so both menu entries open; the create calls make Config or Replay at
 * the given priority.
 */
#include "TitlePartners.h"

#include "Config.h"
#include "Replay.h"
#include "core/TaskArena.h"

namespace title_partners {

bool KeyConfigReady() {
    return true;
}

bool ReplayListReady() {
    return true;
}

void CreateKeyConfig(float priority) {
    CreateTask<Config>(priority);
}

void CreateReplayList(float priority) {
    CreateTask<Replay>(priority);
}

} // namespace title_partners
