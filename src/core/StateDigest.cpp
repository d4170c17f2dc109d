#include "StateDigest.h"

#include <cstring>

#include "Random.h"
#include "TaskArena.h"
#include "globals.h"

namespace {

uint64_t Bits(int32_t v) {
    return static_cast<uint32_t>(v);
}
uint64_t Bits(uint32_t v) {
    return v;
}
uint64_t Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

class Collector {
  public:
    explicit Collector(std::vector<StateField>& out) : out_(out) {}
    template <class T> void Add(const std::string& name, T value) { out_.push_back({name, Bits(value)}); }
    template <class T, size_t N> void AddArray(const std::string& name, const T (&a)[N]) {
        for (size_t i = 0; i < N; ++i) {
            Add(name + "[" + std::to_string(i) + "]", a[i]);
        }
    }

  private:
    std::vector<StateField>& out_;
};

#define ADD(x) c.Add(#x, x)

void CollectGlobals(Collector& c) {
    ADD(runState), ADD(titlePhase), ADD(stageId), ADD(gamePhase), ADD(sceneFrame), ADD(bossFrame);
    // replayPlayback is left out: it tells a run from its playback, which must otherwise agree.
    ADD(difficulty), ADD(savedDifficulty), ADD(storyProgress), ADD(replaySlot);
    ADD(runStageCursor), ADD(randomSeed), ADD(soundVolume);
    ADD(playerDockState), ADD(playerHitState), ADD(playerRespawning), ADD(enemyFireEnabled);
    ADD(targetsNeeded), ADD(targetsDestroyed), ADD(rankingPoints), ADD(hiddenItemCount);
    ADD(escortKillCount), ADD(objectSerial);
    ADD(cameraX), ADD(cameraY), ADD(viewAngle), ADD(forwardSpeed), ADD(sideSpeed);
    ADD(worldWidth), ADD(worldHeight), ADD(viewCellX), ADD(viewCellY);
    ADD(keyBits), ADD(analogX), ADD(analogY);
    for (int r = 0; r < kStageRecordRows; ++r) {
        const std::string row = "[" + std::to_string(r) + "]";
        c.AddArray("stageRecordsEasy" + row, stageRecordsEasy[r]);
        c.AddArray("stageRecordsNormal" + row, stageRecordsNormal[r]);
        c.AddArray("stageRecordsHard" + row, stageRecordsHard[r]);
    }
    c.AddArray("weaponFlagsEasy", weaponFlagsEasy);
    c.AddArray("weaponFlagsNormal", weaponFlagsNormal);
    c.AddArray("weaponFlagsHard", weaponFlagsHard);
    ADD(itemPointsEasy), ADD(itemPointsNormal), ADD(itemPointsHard);
    c.Add("rand", GameRandState());
}

void CollectTask(Collector& c, int index, const TaskEx* t) {
    const std::string p = "task[" + std::to_string(index) + "].";
    c.Add(p + "priority", t->priority);
    c.Add(p + "kind", t->kind), c.Add(p + "groupId", t->groupId), c.Add(p + "serial", t->serial);
    c.Add(p + "worldX", t->worldX), c.Add(p + "worldY", t->worldY);
    c.Add(p + "screenX", t->screenX), c.Add(p + "screenY", t->screenY);
    c.Add(p + "srcLeft", t->srcLeft), c.Add(p + "srcTop", t->srcTop);
    c.Add(p + "srcRight", t->srcRight), c.Add(p + "srcBottom", t->srcBottom);
    c.Add(p + "hitHalfW", t->hitHalfW), c.Add(p + "hitHalfH", t->hitHalfH), c.Add(p + "speed", t->speed);
    c.Add(p + "subState", t->subState), c.Add(p + "frame", t->frame), c.Add(p + "state", t->state);
    c.Add(p + "hp", t->hp), c.Add(p + "maxHp", t->maxHp), c.Add(p + "angle", t->angle);
    c.Add(p + "alpha", t->alpha), c.Add(p + "counter", t->counter), c.Add(p + "counter2", t->counter2);
    c.Add(p + "tag", t->tag), c.Add(p + "hitLayer", t->hitLayer), c.Add(p + "linkId", t->linkId);
}

#undef ADD

} // namespace

std::vector<StateField> CollectState() {
    std::vector<StateField> out;
    out.reserve(4096);
    Collector c(out);
    CollectGlobals(c);
    Task* t = taskListHead;
    int index = 0;
    if (t != nullptr) {
        do {
            CollectTask(c, index++, static_cast<const TaskEx*>(t));
            t = t->next;
        } while (t != taskListHead);
    }
    c.Add("taskCount", static_cast<int32_t>(index));
    return out;
}

uint64_t StateDigest() {
    uint64_t h = 1469598103934665603ull;
    for (const StateField& f : CollectState()) {
        for (int i = 0; i < 8; ++i) {
            h ^= (f.bits >> (8 * i)) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

std::string FirstDifference(const std::vector<StateField>& a, const std::vector<StateField>& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        if (a[i].name != b[i].name || a[i].bits != b[i].bits) {
            return a[i].name;
        }
    }
    if (a.size() != b.size()) {
        return a.size() > b.size() ? a[n].name : b[n].name;
    }
    return "";
}
