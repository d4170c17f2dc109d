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

#undef ADD

uint64_t ElementBits(const uint8_t* p, StateSink::Type type) {
    switch (type) {
    case StateSink::Type::I8: return static_cast<uint64_t>(static_cast<int64_t>(*reinterpret_cast<const int8_t*>(p)));
    case StateSink::Type::U8: return *p;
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

size_t ElementSize(StateSink::Type type) {
    switch (type) {
    case StateSink::Type::I8:
    case StateSink::Type::U8: return 1;
    case StateSink::Type::I16:
    case StateSink::Type::U16: return 2;
    case StateSink::Type::I32:
    case StateSink::Type::U32:
    case StateSink::Type::F32: return 4;
    default: return 8;
    }
}

// Names every value: "task[3].EnemyL.kind[37]".
class NamingSink : public StateSink {
  public:
    NamingSink(std::vector<StateField>& out, std::string prefix) : out_(out), prefix_(std::move(prefix)) {}
    void Values(const char* name, const void* data, size_t count, Type type, bool isArray) override {
        const size_t size = ElementSize(type);
        bytes += size * count;
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < count; ++i) {
            std::string n = prefix_ + name;
            if (isArray) {
                n += "[" + std::to_string(i) + "]";
            }
            out_.push_back({std::move(n), ElementBits(p + i * size, type)});
        }
    }

  private:
    std::vector<StateField>& out_;
    std::string prefix_;
};

// FNV-1a over the same values, without building names.
class HashingSink : public StateSink {
  public:
    explicit HashingSink(uint64_t& h) : h_(h) {}
    void Values(const char*, const void* data, size_t count, Type type, bool) override {
        const size_t size = ElementSize(type);
        bytes += size * count;
        const uint8_t* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < count; ++i) {
            Mix(ElementBits(p + i * size, type));
        }
    }
    void Mix(uint64_t bits) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (bits >> (8 * i)) & 0xFFu;
            h_ *= 1099511628211ull;
        }
    }

  private:
    uint64_t& h_;
};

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
    s.Add("kind", kind), s.Add("groupId", groupId), s.Add("serial", serial);
    s.Add("worldX", worldX), s.Add("worldY", worldY), s.Add("screenX", screenX), s.Add("screenY", screenY);
    s.Add("srcLeft", srcLeft), s.Add("srcTop", srcTop), s.Add("srcRight", srcRight), s.Add("srcBottom", srcBottom);
    s.Add("hitHalfW", hitHalfW), s.Add("hitHalfH", hitHalfH), s.Add("speed", speed);
    s.Add("subState", subState), s.Add("frame", frame), s.Add("state", state);
    s.Add("hp", hp), s.Add("maxHp", maxHp), s.Add("angle", angle);
    s.Add("alpha", alpha), s.Add("counter", counter), s.Add("counter2", counter2);
    s.Add("tag", tag), s.Add("hitLayer", hitLayer), s.Add("linkId", linkId);
}

std::vector<StateField> CollectState() {
    std::vector<StateField> out;
    out.reserve(4096);
    Collector c(out);
    CollectGlobals(c);
    Task* t = taskListHead;
    int index = 0;
    if (t != nullptr) {
        do {
            NamingSink sink(out, "task[" + std::to_string(index++) + "]." + TaskClassName(t) + ".");
            static_cast<const TaskEx*>(t)->DigestFields(sink);
            t = t->next;
        } while (t != taskListHead);
    }
    c.Add("taskCount", static_cast<int32_t>(index));
    return out;
}

uint64_t StateDigest() {
    uint64_t h = 1469598103934665603ull;
    std::vector<StateField> globals;
    Collector c(globals);
    CollectGlobals(c);
    HashingSink sink(h);
    for (const StateField& f : globals) {
        sink.Mix(f.bits);
    }
    int32_t count = 0;
    Task* t = taskListHead;
    if (t != nullptr) {
        do {
            static_cast<const TaskEx*>(t)->DigestFields(sink);
            ++count;
            t = t->next;
        } while (t != taskListHead);
    }
    sink.Mix(static_cast<uint32_t>(count));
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
