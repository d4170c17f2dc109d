#include "StateDigest.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <typeinfo>

#include "Random.h"
#include "StateSink.h"
#include "TaskArena.h"
#include "globals.h"

namespace {

size_t ElementSize(StateSink::Type type) {
    switch (type) {
    case StateSink::Type::I8:
    case StateSink::Type::U8:
        return 1;
    case StateSink::Type::I16:
    case StateSink::Type::U16:
        return 2;
    case StateSink::Type::I32:
    case StateSink::Type::U32:
    case StateSink::Type::F32:
        return 4;
    default:
        return 8;
    }
}

uint64_t ElementBits(const uint8_t* p, StateSink::Type type) {
    switch (type) {
    case StateSink::Type::I8:
    case StateSink::Type::U8:
        return *p;
    case StateSink::Type::I16:
    case StateSink::Type::U16: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case StateSink::Type::I32:
    case StateSink::Type::U32:
    case StateSink::Type::F32: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default: {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    }
}

// The globals a run changes. What comes from the save file stays out (the records, among them the
// running stage's, which the score task's stage best starts from, the volume, key map, story,
// weapon flags, totals, play time, the last chosen difficulty): a replay carries none of it, and
// the game that saved a run has already written the run's own record, so the same replay gives
// the same digest in any game folder, before and after its run. replayPlayback and replaySlot stay out too:
// they tell a run from its playback (and which file of the list plays), which must otherwise agree.
void DigestGlobals(StateSink& s) {
    s.Add("runState", runState), s.Add("titlePhase", titlePhase), s.Add("stageId", stageId);
    s.Add("gamePhase", gamePhase), s.Add("sceneFrame", sceneFrame), s.Add("bossFrame", bossFrame);
    s.Add("difficulty", difficulty), s.Add("runStageCursor", runStageCursor);
    s.Add("runStageId", runStageId), s.Add("yesNoResult", yesNoResult), s.Add("randomSeed", randomSeed);
    // A stage stores 9998 in a playback where the run had 2; both mean "can be hurt".
    const int32_t hitState = playerHitState == 9998 ? 2 : playerHitState;
    s.Add("playerDockState", playerDockState), s.Add("playerHitState", hitState);
    s.Add("playerRespawning", playerRespawning), s.Add("enemyFireEnabled", enemyFireEnabled);
    s.Add("targetsNeeded", targetsNeeded), s.Add("targetsDestroyed", targetsDestroyed);
    s.Add("rankingPoints", rankingPoints), s.Add("hiddenItemCount", hiddenItemCount);
    s.Add("timedSpawnCount", timedSpawnCount), s.Add("stageEventCount", stageEventCount);
    s.Add("escortKillCount", escortKillCount), s.Add("objectSerial", objectSerial);
    s.Add("cameraX", cameraX), s.Add("cameraY", cameraY), s.Add("viewAngle", viewAngle);
    s.Add("forwardSpeed", forwardSpeed), s.Add("sideSpeed", sideSpeed);
    s.Add("worldWidth", worldWidth), s.Add("worldHeight", worldHeight);
    s.Add("viewCellX", viewCellX), s.Add("viewCellY", viewCellY);
    s.Add("keyBits", keyBits), s.Add("analogX", analogX), s.Add("analogY", analogY);
    s.Add("musicControl", musicControl);
    s.Add("rand", GameRandState());
}

// Names every value: "task[3].EnemyL.kind[37]".
class NamingSink : public StateSink {
  public:
    explicit NamingSink(std::vector<StateField>& out) : out_(out) {}
    void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }
    void Values(const char* name, const void* data, size_t count, Type type, bool isArray) override {
        const size_t size = ElementSize(type);
        bytes += size * count;
        const uint8_t* p = static_cast<const uint8_t*>(data);
        const std::string base = prefix_ + name;
        for (size_t i = 0; i < count; ++i) {
            std::string n = base;
            if (isArray) {
                // Appended piece by piece: "[" + std::to_string(i) would insert at the front of a
                // temporary, where GCC 12 sees a memcpy that may overlap (-Wrestrict).
                n += '[';
                n += std::to_string(i);
                n += ']';
            }
            out_.push_back({std::move(n), ElementBits(p + i * size, type)});
        }
    }

  private:
    std::vector<StateField>& out_;
    std::string prefix_;
};

constexpr uint64_t kPrime = 1099511628211ull;

// One word into the hash; inlined by hand in the loop below, which a sanitizer build's -O1 would
// otherwise leave a call per word.
constexpr uint64_t Step(uint64_t h, uint64_t w) {
    return (h ^ w) * kPrime;
}

// The words of n bytes (n > 0) mixed into h. A long range goes through four interleaved lanes (its
// words 0, 4, 8, ... through the first, 1, 5, 9, ... through the second, and so on), each a chain of
// one-to-one steps, folded back into h in lane order: four chains run side by side where one chain
// would wait on every multiply, and a changed word still changes the result. The rest goes a word at
// a time, the last short word marked with its length. Its caller has shown the sanitizers both ends
// of the range.
__attribute__((no_sanitize("address", "undefined"))) uint64_t MixWords(uint64_t h, const uint8_t* p,
                                                                       size_t n) {
    size_t i = 0;
    if (n >= 64) {
        // Four scalars and word-sized copies: the sanitizer build keeps arrays on the stack and turns a
        // longer copy into a checked library call.
        uint64_t l0 = h, l1 = h + 1, l2 = h + 2, l3 = h + 3;
        for (; i + 32 <= n; i += 32) {
            uint64_t w0, w1, w2, w3;
            std::memcpy(&w0, p + i, 8);
            std::memcpy(&w1, p + i + 8, 8);
            std::memcpy(&w2, p + i + 16, 8);
            std::memcpy(&w3, p + i + 24, 8);
            l0 = (l0 ^ w0) * kPrime;
            l1 = (l1 ^ w1) * kPrime;
            l2 = (l2 ^ w2) * kPrime;
            l3 = (l3 ^ w3) * kPrime;
        }
        h = Step(Step(Step(Step(h, l0), l1), l2), l3);
    }
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * kPrime;
    }
    if (i < n) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, n - i);
        h = Step(h, w ^ (uint64_t{n - i} << 56));
    }
    return h;
}

// Hashes the values eight bytes at a time without building names: every value's bits in order,
// a whole array as its elements one after the other (little-endian, no padding between them).
// Each step (h ^ word) * odd is one-to-one in both, so a single changed value always changes the
// digest.
class HashingSink : public StateSink {
  public:
    void Values(const char*, const void* data, size_t count, Type type, bool) override {
        const size_t n = ElementSize(type) * count;
        if (n == 0) {
            return;
        }
        bytes += n;
        const uint8_t* p = static_cast<const uint8_t*>(data);
        // The sanitizers see the array's first and last byte here, once, instead of every word in
        // the loop below (which is most of a sanitizer build's time in a digest taken every frame).
        volatile uint8_t ends = static_cast<uint8_t>(p[0] ^ p[n - 1]);
        (void)ends;
        h_ = MixWords(h_, p, n);
    }
    void Mix(uint64_t w) { h_ = Step(h_, w); }
    uint64_t Final() const {
        uint64_t h = h_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }

  private:
    uint64_t h_ = 1469598103934665603ull;
};

template <class Visit> int32_t ForEachTask(Visit visit) {
    int32_t index = 0;
    Task* t = taskListHead;
    if (t != nullptr) {
        do {
            visit(index++, static_cast<const TaskEx*>(t));
            t = t->next;
        } while (t != taskListHead);
    }
    return index;
}

} // namespace

std::string TaskClassName(const Task* task) {
    const char* mangled = typeid(*task).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return name;
}

void TaskEx::DigestFields(StateSink& s) const {
    s.Add("priority", priority);
    s.Add("kind", DigestKind()), s.Add("groupId", groupId), s.Add("serial", serial);
    s.Add("worldX", worldX), s.Add("worldY", worldY), s.Add("screenX", screenX), s.Add("screenY", screenY);
    s.Add("srcLeft", srcLeft), s.Add("srcTop", srcTop), s.Add("srcRight", srcRight),
        s.Add("srcBottom", srcBottom);
    s.Add("hitHalfW", hitHalfW), s.Add("hitHalfH", hitHalfH), s.Add("speed", speed);
    s.Add("subState", subState), s.Add("frame", frame), s.Add("state", state);
    s.Add("hp", hp), s.Add("maxHp", maxHp), s.Add("angle", angle);
    s.Add("alpha", alpha), s.Add("counter", counter), s.Add("counter2", counter2);
    s.Add("tag", tag), s.Add("hitLayer", hitLayer), s.Add("linkId", linkId);
}

std::vector<StateField> CollectState() {
    std::vector<StateField> out;
    out.reserve(1 << 16);
    NamingSink sink(out);
    DigestGlobals(sink);
    const int32_t count = ForEachTask([&](int32_t index, const TaskEx* t) {
        sink.SetPrefix("task[" + std::to_string(index) + "]." + TaskClassName(t) + ".");
        t->DigestFields(sink);
    });
    sink.SetPrefix("");
    sink.Add("taskCount", count);
    return out;
}

uint64_t StateDigest() {
    HashingSink sink;
    DigestGlobals(sink);
    const int32_t count = ForEachTask([&](int32_t, const TaskEx* t) {
        // The class as well as its fields: two classes with equal fields are different states.
        sink.Mix(typeid(*t).hash_code());
        t->DigestFields(sink);
    });
    sink.Add("taskCount", count);
    return sink.Final();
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
