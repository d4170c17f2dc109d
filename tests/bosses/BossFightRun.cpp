#include "BossFightRun.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <ostream>

#include "bosses/Boss.h"
#include "bosses/Boss4.h"
#include "bosses/BossLinks.h"
#include "core/KeyGet.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/pool/EnemyPartners.h"
#include "enemies/x/EnemyX.h"
#include "frontend/StageSelect.h"
#include "harness/GameHarness.h"
#include "platform/Input.h"
#include "player/Item.h"
#include "player/Item2.h"
#include "player/Player.h"
#include "shots/EnemyShot2.h"
#include "stages/Stage13.h"

namespace bossfight {

namespace {

constexpr int kApproachLimit = 3000; // frames from the stage select to the boss, at most
constexpr int kAskAfter = 900;       // frames of play after which the test asks for the boss itself
constexpr int kAfterBoard = 30;      // frames flown once the board shows
constexpr int32_t kPhasePlay = 2, kPhaseBossPlaced = 13;
constexpr int32_t kPhaseDescent = 103; // the elevator's descent, which begins the section change

int64_t FixedClock() {
    return 1700000000;
}

// The boss objects' calls into the other subsystems, passed on as the game makes them, with every
// bullet counted for the boss object that fired it: the one nearest to where the bullet starts of
// those with their fire flag up (a pattern running), else of all.
class ShotCounter : public BossLinks::Recorder {
  public:
    ShotCounter() { BossLinks::SetRecorder(this); }
    ~ShotCounter() override { BossLinks::SetRecorder(nullptr); }
    ShotCounter(const ShotCounter&) = delete;
    ShotCounter& operator=(const ShotCounter&) = delete;

    struct Count {
        int32_t kind = 0;
        int shots = 0;
    };
    std::map<int32_t, Count> bySerial; // boss objects by serial

    void AddShot(int32_t type, float x, float y, float angle, float speed, int32_t timer, float scale,
                 int32_t last) override {
        if (const Boss* b = Firing(x, y)) {
            Count& c = bySerial[b->serial];
            c.kind = b->kind;
            c.shots += 1;
        }
        Pool<EnemyShot2>(TaskGroup::EnemyShot2)->AddShot(type, x, y, angle, speed, timer, scale, last);
    }
    void CancelAllShots() override { Pool<EnemyShot2>(TaskGroup::EnemyShot2)->CancelAllShots(0); }
    void AddItem(int32_t type, float x, float y, float value0, int32_t value) override {
        Pool<Item2>(TaskGroup::Item)->AddItem(type, x, y, value0, value);
    }
    // The game makes the pickup just over the part that drops it: the part standing where it lies.
    void DropWreckItem(int32_t kind, float x, float y, float angle) override {
        const Boss* b = Nearest(x, y);
        CreateTask<Item>((b != nullptr ? b->priority : 0.5f) + 0.001f, kind, x, y, angle);
    }
    void TakeDamage(TaskEx* player, int32_t kind, float damage) override {
        static_cast<Player*>(player)->TakeDamage(kind, damage);
    }
    void KnockBack(float x, float y, float limit, int32_t flag) override {
        Pool<KeyGet>(TaskGroup::KeyGet)->KnockBack(x, y, limit, flag);
    }
    void AddEnemyL(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                   int32_t param) override {
        Pool<EnemyL>(TaskGroup::EnemyL)->AddEntry(kind, x, y, angle, serial, owner, param);
    }
    void AddEnemyH(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner) override {
        Pool<EnemyH>(TaskGroup::EnemyH)->AddEntry(kind, x, y, angle, serial, owner);
    }
    void AddEnemyX(int32_t kind, float x, float y, float angle, int32_t serial, int32_t owner,
                   int32_t param) override {
        Pool<EnemyX>(TaskGroup::EnemyX)->AddEntry(kind, x, y, angle, serial, owner, param);
    }
    void ClearEnemyH(int32_t mode) override { Pool<EnemyH>(TaskGroup::EnemyH)->ClearByMode(mode); }
    bool AddEnemyM(float priority, int32_t kind, float x, float y, float angle, int32_t serial, int32_t link,
                   float size, int32_t mode) override {
        return EnemyPartners::Get().AddEnemyM(priority, kind, x, y, angle, serial, link, size, mode);
    }

  private:
    // The links call a recorder only once they have found the task it stands for.
    template <class T> static T* Pool(int32_t group) { return static_cast<T*>(FindTaskByGroup(group, 0)); }
    // The object whose fire pattern is running holds its fire flag up until the pattern is done;
    // of those (or of all, for a bullet fired outside the patterns) the nearest.
    static const Boss* Firing(float x, float y) {
        const Boss* best = nullptr;
        float bestD = 0.0f;
        for (const bool firing : {true, false}) {
            for (int32_t n = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n); ++n) {
                const Boss* b = static_cast<const Boss*>(t);
                const float d = std::hypot(b->worldX - x, b->worldY - y);
                if ((!firing || b->fireFlag == 1) && (best == nullptr || d < bestD)) {
                    best = b;
                    bestD = d;
                }
            }
            if (best != nullptr) {
                return best;
            }
        }
        return nullptr;
    }
    static const Boss* Nearest(float x, float y) {
        const Boss* best = nullptr;
        float bestD = 0.0f;
        for (int32_t n = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n); ++n) {
            const float d = std::hypot(t->worldX - x, t->worldY - y);
            if (best == nullptr || d < bestD) {
                best = static_cast<const Boss*>(t);
                bestD = d;
            }
        }
        return best;
    }
};

bool OpenToDamage(const Boss* b) {
    return b->hp >= 0.0f && b->maxHp != Boss::kImmune &&
           (b->state == Boss::kInPlay || b->state == Boss::kHitFlash);
}

// One rider of the stage-4 fortress destroyed by its own pool, as a player's shots would.
void DestroyRider() {
    auto* h = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    for (int32_t i = 0; h != nullptr && i < h->counter; ++i) {
        const int32_t k = h->e.kind[i];
        if (k >= Boss4::kRiderGun && k <= Boss4::kRiderBay && h->e.hp[i] < 9999.0f) {
            h->DestroyEntry(0, 9000.0f, EntryIndex(i));
            return;
        }
    }
    auto* l = static_cast<EnemyL*>(FindTaskByGroup(TaskGroup::EnemyL, 0));
    for (int32_t i = 0; l != nullptr && i < l->counter; ++i) {
        if (l->e.kind[i] == Boss4::kThruster && l->e.state[i] != 45) {
            l->DestroyEntry(EntryIndex(i), 9000.0f);
            return;
        }
    }
}

// One small-pool entry of `kind`, destroyed by its pool.
void DestroySmall(int32_t kind) {
    auto* h = static_cast<EnemyH*>(FindTaskByGroup(TaskGroup::EnemyH, 0));
    for (int32_t i = 0; h != nullptr && i < h->counter; ++i) {
        if (h->e.kind[i] == kind) {
            h->DestroyEntry(0, 9000.0f, EntryIndex(i));
            return;
        }
    }
}

// One escort of the stage-12 arms shot down in view.
void DestroyEscort() {
    auto* parts = static_cast<EnemyX*>(FindTaskByGroup(TaskGroup::EnemyX, 0));
    for (int32_t i = 0; parts != nullptr && i < EnemyX::kEntries; ++i) {
        if (parts->e.kind[i] == EnemyX::kArmTip) {
            parts->e.boxX[i] = 400.0f;
            parts->e.boxY[i] = 400.0f;
            parts->DestroyEntry(99999.0f, EntryIndex(i));
            return;
        }
    }
}

void Strike(const Blow& b) {
    switch (b.target) {
    case Target::Kind:
        for (int32_t n = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n); ++n) {
            if (auto* boss = static_cast<Boss*>(t); boss->kind == b.kind && OpenToDamage(boss)) {
                DamageBoss(boss, b.amount);
            }
        }
        break;
    case Target::Rider:
        DestroyRider();
        break;
    case Target::Escort:
        DestroyEscort();
        break;
    case Target::SmallPool:
        DestroySmall(b.kind);
        break;
    case Target::BossClock:
        bossFrame = static_cast<int32_t>(b.amount);
        break;
    }
}

// The keys of the script at fight frame f.
uint32_t KeysAt(const FightScript& s, int f) {
    f %= s.keyCycle;
    uint32_t keys = 0;
    for (const Steer& row : s.keys) {
        if (row.from <= f) {
            keys = row.keys;
        }
    }
    return keys;
}

// The keys that turn the ship toward the core (seen on the screen from the ship's place) and bring
// it within a standoff of it (or, `close`, right onto it).
uint32_t Follow(int32_t coreKind, bool close) {
    const Boss* core = Boss::FindBossByKind(coreKind);
    if (core == nullptr) {
        return 0;
    }
    const float dx = core->drawX - viewAnchorX;
    const float dy = core->drawY - viewAnchorY;
    uint32_t keys = dx < -48.0f ? kLeft : dx > 48.0f ? kRight : 0;
    const float d = std::hypot(dx, dy);
    if (close) {
        // Up and down together brake the ship to a stop where it is.
        return keys | (d < 80.0f ? kUp | kDown : dy < 0.0f ? kUp : 0);
    }
    keys |= dy < 0.0f && d > 320.0f ? kUp : d < 200.0f ? kDown : 0;
    return keys;
}

void Hold(GameHarness& h, uint32_t keys) {
    h.SetKey(platform::kc::Left, (keys & kLeft) != 0);
    h.SetKey(platform::kc::Right, (keys & kRight) != 0);
    h.SetKey(platform::kc::Up, (keys & kUp) != 0);
    h.SetKey(platform::kc::Down, (keys & kDown) != 0);
}

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Line(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// What the fight's observer keeps between frames.
struct Watch {
    std::string phase;
    int32_t gamePhaseSeen = 13;
    std::map<int32_t, int32_t> live; // boss objects seen, serial -> kind
    std::map<int32_t, bool> burning; // serials that have burned (hp below 0)
};

// The facts of fight frame f, after the frame.
void Observe(const FightScript& s, int f, Watch& w, std::vector<std::string>& lines) {
    if (const Boss* core = Boss::FindBossByKind(s.coreKind)) {
        if (const std::string p = s.phase(*core); p != w.phase) {
            lines.push_back(Line("%d phase %s", f, p.c_str()));
            w.phase = p;
        }
    }
    std::map<int32_t, int32_t> live;
    for (int32_t n = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Boss, n); ++n) {
        live[t->serial] = t->kind;
        if (t->hp < 0.0f && !w.burning[t->serial]) {
            w.burning[t->serial] = true;
            lines.push_back(Line("%d burns %d #%d", f, t->kind, t->serial));
        }
    }
    for (const auto& [serial, kind] : w.live) {
        if (live.count(serial) == 0) {
            lines.push_back(Line("%d gone %d #%d", f, kind, serial));
        }
    }
    w.live = live;
    if (gamePhase != w.gamePhaseSeen) {
        lines.push_back(Line("%d game phase %d", f, gamePhase));
        w.gamePhaseSeen = gamePhase;
    }
}

// The section whose change leads to `section` (-1 none).
int32_t SectionBefore(int32_t section) {
    for (int32_t n = 0; n < Stage13::kSections; ++n) {
        if (Stage13::NextSection(n, difficulty) == section) {
            return n;
        }
    }
    return -1;
}

// The final stage's way to the section that holds its boss: in the first section's play the
// section before it is made the current one and the stage's own section change begun, as the
// elevator's descent begins it; once the boss's section plays, the ship flies straight ahead until
// the stage's trigger asks for the boss. The run frame the boss was placed in, -1 never.
int ToTheBossSection(GameHarness& h, int32_t bossSection) {
    const int32_t before = SectionBefore(bossSection);
    bool changing = false;
    for (int frame = 1; frame <= kApproachLimit && before >= 0; ++frame) {
        playerHitState = 62;
        auto* stage = static_cast<Stage13*>(FindTaskByGroup(TaskGroup::Stage, 0));
        if (stage == nullptr || stageId != 13) {
            return -1;
        }
        if (!changing && gamePhase == kPhasePlay && sceneFrame > 10) {
            stage->section = before;
            gamePhase = kPhaseDescent;
            changing = true;
        }
        Hold(h, changing && gamePhase == kPhasePlay && stage->section == bossSection ? kUp : 0);
        if (!h.Step()) {
            return -1;
        }
        if (gamePhase == kPhaseBossPlaced && CountTasksOfGroup(TaskGroup::Boss) > 0) {
            return frame;
        }
    }
    return -1;
}

// Plays from the stage select until the boss is placed; the run frame it was placed in, -1 never.
int ToTheBoss(GameHarness& h) {
    int playing = 0;
    for (int frame = 1; frame <= kApproachLimit; ++frame) {
        playerHitState = 62;
        if (gamePhase == 2 && sceneFrame > 10) {
            targetsDestroyed = targetsNeeded;
            playing += 1;
            if (playing > kAskAfter) {
                gamePhase = 12; // a stage that does not ask for its boss soon enough is asked for it
            }
        }
        if (!h.Step()) {
            return -1;
        }
        if (gamePhase == 13 && CountTasksOfGroup(TaskGroup::Boss) > 0) {
            return frame;
        }
    }
    return -1;
}

// The fight from the frame after the placement to the board and a little after it; its last frame.
int Fight(GameHarness& h, const FightScript& s, Flight& flight, KeptTraceCheck* check) {
    std::vector<std::string>& lines = flight.events;
    ShotCounter counter;
    Watch w;
    Observe(s, 0, w, lines);
    int boardAt = -1;
    int f = 1;
    for (; f <= s.fightFrames && (boardAt < 0 || f <= boardAt + kAfterBoard); ++f) {
        playerHitState = 62;
        const uint32_t keys = KeysAt(s, f);
        Hold(h, (keys & kFollow) != 0 ? Follow(s.coreKind, (keys & kClose) != 0) : keys);
        for (const Blow& b : s.blows) {
            if (f >= b.from && f <= b.to && (f - b.from) % b.every == 0) {
                Strike(b);
            }
        }
        if (!h.Step()) {
            lines.push_back(Line("%d the program ended", f));
            return f - 1;
        }
        Observe(s, f, w, lines);
        // A checked fight only follows the kept trace; collecting the whole state for a trace of its
        // own at every checkpoint would cost minutes under the sanitizers.
        if (check != nullptr) {
            check->AfterLive(f);
        } else if (KeptTrace::Due(f)) {
            flight.trace.RecordLive(f);
        }
        if (boardAt < 0 && gamePhase == 31) {
            boardAt = f;
        }
    }
    if (boardAt < 0) {
        lines.push_back(Line("%d no board", f - 1));
    }
    for (const auto& [serial, c] : counter.bySerial) {
        lines.push_back(Line("shots %d #%d %d", c.kind, serial, c.shots));
    }
    if (check == nullptr) {
        flight.trace.RecordLive(f - 1);
    }
    return f - 1;
}

} // namespace

void PrintTo(const FightScript& s, std::ostream* os) {
    *os << s.boss << " (stage " << s.stage << ")";
}

Flight FlyFight(const FightScript& s, KeptTraceCheck* check) {
    Flight flight;
    std::vector<std::string>& lines = flight.events;
    lines.push_back(Line("%s fight, stage %d on NORMAL", s.boss, s.stage));
    GameHarness h{HarnessBackend::Null, true};
    if (!h.Start()) {
        lines.push_back("the game did not start");
        if (check != nullptr) {
            check->End(0);
        }
        return flight;
    }
    KillOtherTasks(CreateTask<TaskEx>(0.0f));
    difficulty = 2;
    runState = kRunRunning;
    int64_t (*const clock)() = StageSelect::wallClock;
    StageSelect::wallClock = FixedClock;
    StageSelect* select = CreateTask<StageSelect>(0.5f, StageSelect::kModeMap);
    select->stageId = s.stage;
    select->StartStage();
    const int placedAt = s.bossSection >= 0 ? ToTheBossSection(h, s.bossSection) : ToTheBoss(h);
    int frames = 0;
    if (placedAt < 0) {
        lines.push_back("the boss never came");
    } else {
        lines.push_back(Line("placed at run frame %d", placedAt));
        if (s.bossSection >= 0) {
            const auto* stage = static_cast<const Stage13*>(FindTaskByGroup(TaskGroup::Stage, 0));
            lines.push_back(Line("in section %d, the ship at %.0f %.0f",
                                 stage != nullptr ? stage->section : -1, cameraX, cameraY));
        }
        frames = Fight(h, s, flight, check);
    }
    if (check != nullptr) {
        check->End(frames);
    }
    StageSelect::wallClock = clock;
    return flight;
}

std::string FirstDifference(const std::vector<std::string>& kept, const std::vector<std::string>& flown) {
    for (size_t n = 0; n < kept.size() || n < flown.size(); ++n) {
        const std::string a = n < kept.size() ? kept[n] : "(no line)";
        const std::string b = n < flown.size() ? flown[n] : "(no line)";
        if (a != b) {
            return "line " + std::to_string(n + 1) + ": kept \"" + a + "\", flown \"" + b + "\"";
        }
    }
    return "";
}

} // namespace bossfight
