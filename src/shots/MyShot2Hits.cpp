// The gun-type shots against every enemy class, in the order EnemyH, large enemies, EnemyL, bosses,
// EnemyX parts; and the laser, which strikes only the nearest thing in its beam and is cut there.
#include <cmath>

#include "MyShot2.h"
#include "MyShot2Partners.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/Efect2.h"
#include "effects/Efect4.h"
#include "enemies/h/EnemyH.h"
#include "enemies/l/EnemyL.h"
#include "enemies/x/EnemyX.h"

namespace {

// Caps how many boxes of one large enemy are scanned, both in FirstBox and in the laser's search.
constexpr int32_t kMaxObjectBoxes = 50;
// kImmune, kTaken, kStopped and kHeldBack are compared against the answers of the partner hit-test
// and damage calls, and each picks a different sound and shot state below.
constexpr int32_t kImmune = 62;
constexpr int32_t kTaken = 3;
constexpr int32_t kStopped = 88;
constexpr int32_t kHeldBack = 666;
constexpr int32_t kPierceCode = 7; // every overlapping part takes the damage

// Stages whose ground entries the guns reach.
bool GunsReachEnemyL() {
    // On the stages not listed, both the guns' test and the laser skip the EnemyL pool entirely.
    switch (stageId) {
    case 3:
    case 4:
    case 6:
    case 7:
    case 9:
    case 11:
    case 13:
        return true;
    default:
        return false;
    }
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: a right edge
// equal to the other's left edge gives false.
bool Overlaps(float l, float t, float r, float b, float left, float top, float right, float bottom) {
    return l < right && r > left && t < bottom && b > top;
}

// The laser ranks candidates by this distance from the camera to their world point.
float FromCamera(float x, float y) {
    const float dx = x - cameraX;
    const float dy = y - cameraY;
    return std::sqrt(dx * dx + dy * dy);
}

// The side a kind-200/201 object turns to: the half of its box list that was struck first.
void MarkStruckSide(TaskEx* object, int32_t box, int32_t boxCount) {
    // The side is written only while the word is still -1, so the first strike decides it. With 10
    // boxes, box 4 gives 503 and box 5 gives 502.
    if (object->kind != 200 && object->kind != 201) {
        return;
    }
    int32_t* word = MyShot2Partners::Get().EnemyMModeWord(object);
    if (word != nullptr && *word == -1) {
        *word = box < boxCount / 2 ? 503 : 502;
    }
}

// The first of the object's boxes that overlaps the rectangle, or -1.
int32_t FirstBox(TaskEx* object, float left, float top, float right, float bottom) {
    // Every box is centred on its screen point with the object's single half size. The first
    // overlapping box in list order wins, not the nearest.
    MyShot2Partners& p = MyShot2Partners::Get();
    int32_t boxes = p.EnemyMBoxCount(object);
    boxes = boxes < kMaxObjectBoxes ? boxes : kMaxObjectBoxes;
    for (int32_t b = 0; b < boxes; ++b) {
        hitTestCount += 1;
        float x = 0.0f, y = 0.0f;
        p.EnemyMBoxScreen(object, b, x, y);
        if (Overlaps(x - object->hitHalfW, y - object->hitHalfH, x + object->hitHalfW, y + object->hitHalfH,
                     left, top, right, bottom)) {
            return b;
        }
    }
    return -1;
}

// These kinds are passed over by both the gun test and the laser.
bool SkippedByGuns(const TaskEx* object) {
    const int32_t k = object->kind;
    return k == 2 || k == 100 || k == 101 || k == 102 || k == 205;
}

} // namespace

// Nothing happens when no Efect2 task exists.
void MyShot2::HitSpark(int32_t i) {
    if (auto* sparks = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0))) {
        sparks->AddEntry(2, e.worldX[i], e.worldY[i], 1.0f, 1.0f, e.drawAngle[i], 1.0f, 0);
    }
}

// A wide shot is consumed on any hit it is spent by, while other types go to Hit.
void MyShot2::Spend(int32_t i) {
    e.shotState[i] = e.shotType[i] == ShotType::Wide ? ShotState::Consumed : ShotState::Hit;
}

void MyShot2::EraseBulletsInBox(int32_t i) {
    if (TaskEx* bullets = FindTaskByGroup(TaskGroup::EnemyShot2, 0)) {
        const Rect r = ShotRect(i);
        MyShot2Partners::Get().EnemyShot2ClearShotsInRect(bullets, 1, r.left, r.top, r.right, r.bottom);
    }
}

// Each test returns true to stop, and the || chain then skips every later class, so EnemyX parts
// are reached only after the other four tests all returned false. Flames never stop, and a wide
// shot passes on after the large enemies, so both can strike several classes in one update.
void MyShot2::HitTestShot(int32_t i) {
    if (e.shotType[i] == ShotType::Laser) {
        HitTestLaser(i);
        return;
    }
    const Rect r = ShotRect(i);
    if (TestEnemyH(i, r) || TestObjects(i, r) || TestEnemyL(i, r) || TestBosses(i, r)) {
        return;
    }
    TestEnemyX(i, r);
}

// Each step answers true when the test stops there.
bool MyShot2::TestEnemyH(int32_t i, const Rect& r) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (pool == nullptr) {
        return false;
    }
    const int32_t type = e.shotType[i];
    const bool flame = type == ShotType::Flame;
    const int32_t hit =
        MyShot2Partners::Get().EnemyHHitTestShot(pool, r.left, r.top, r.right, r.bottom, e.damage[i], type);
    // Any answer outside the pool's index range other than the codes checked below counts as a
    // miss.
    if (hit == -1 || hit < 0 || hit >= EnemyH::kEntries) {
        return false; // an answer that names no entry is a miss
    }
    if (hit == kImmune) {
        if (type != ShotType::Wide && !flame) {
            PlaySe(14);
        }
    } else {
        bool show = true;
        if (flame) {
            const int32_t chance = GameRand();
            // Only flames draw from GameRand here, one number per hit. Their spark and sound show
            // on one value in five.
            show = chance % 5 == 3;
        }
        if (show) {
            HitSpark(i);
            PlaySe(3);
        }
    }
    // The shot is spent on every entry hit, whether or not it was immune, and flames included.
    Spend(i);
    return !flame;
}

bool MyShot2::TestObjects(int32_t i, const Rect& r) {
    const int32_t type = e.shotType[i];
    const bool flame = type == ShotType::Flame;
    const int32_t objects = CountTasksOfGroup(TaskGroup::EnemyM);
    // Objects in states 42 or 43, or on hit layer 75, are passed over, as are the kinds
    // SkippedByGuns names.
    for (int32_t k = 0; k < objects; ++k) {
        TaskEx* object = FindTaskByGroup(TaskGroup::EnemyM, k);
        if (object == nullptr || SkippedByGuns(object) || object->state == 42 || object->state == 43 ||
            object->hitLayer == 75) {
            continue;
        }
        hitTestCount += 1;
        const int32_t box = FirstBox(object, r.left, r.top, r.right, r.bottom);
        if (box < 0) {
            continue;
        }
        // The struck side is marked before the damage call, so it is set even when the object
        // turns out immune.
        MarkStruckSide(object, box, MyShot2Partners::Get().EnemyMBoxCount(object));
        const int32_t answer = MyShot2Partners::Get().EnemyMDamage(object, type, e.objectDamage[i]);
        // Any answer other than the three codes leaves the shot's state unchanged. For normal
        // shots the scan still stops at this first overlapping object.
        if (answer == kTaken) {
            bool show = true;
            if (flame) {
                const int32_t chance = GameRand();
                show = chance % 5 == 3;
            }
            if (show) {
                HitSpark(i);
                PlaySe(3);
            }
            // Objects do not consume the wide shot: it flies on through them.
            e.shotState[i] = ShotState::Hit;
        } else if (answer == kImmune) {
            if (type != ShotType::Wide && !flame) {
                PlaySe(14);
            }
            e.shotState[i] = ShotState::Hit;
        } else if (answer == kStopped) {
            PlaySe(14);
            e.shotState[i] = ShotState::Consumed;
        }
        if (!flame && type != ShotType::Wide) {
            return true;
        }
    }
    return false;
}

bool MyShot2::TestEnemyL(int32_t i, const Rect& r) {
    if (!GunsReachEnemyL()) {
        return false;
    }
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyL, 0);
    if (pool == nullptr) {
        return false;
    }
    const int32_t type = e.shotType[i];
    const bool flame = type == ShotType::Flame;
    int32_t subBox = -1;
    const int32_t hit = MyShot2Partners::Get().EnemyLHitTestShotSubBoxes(
        pool, r.left, r.top, r.right, r.bottom, e.damage[i], type, &subBox);
    if (hit < 0 || hit >= EnemyL::kEntries) {
        return false;
    }
    if (hit == kImmune) {
        if (type != ShotType::Wide && !flame) {
            PlaySe(14);
        }
    } else {
        bool show = true;
        if (flame) {
            const int32_t chance = GameRand();
            // Against ground entries, a flame shows its spark on one value in eight.
            show = chance % 8 == 5;
        }
        if (show) {
            HitSpark(i);
            PlaySe(3);
        }
    }
    Spend(i);
    return !flame;
}

bool MyShot2::TestBosses(int32_t i, const Rect& r) {
    const int32_t type = e.shotType[i];
    const bool flame = type == ShotType::Flame;
    MyShot2Partners& p = MyShot2Partners::Get();
    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < bosses; ++k) {
        TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, k);
        if (boss == nullptr) {
            continue;
        }
        if (flame) {
            const int32_t chance = GameRand();
            // Each boss a flame could reach costs one GameRand draw, and only one value in ten
            // lets the test go on.
            if (chance % 10 != 5) {
                continue; // flames lick a boss only now and then
            }
        }
        // The boxes are passed as left, right, top, bottom, in that order, and -1 means no box was
        // struck.
        if (p.HitTestBossBoxes(boss, 0, r.left, r.right, r.top, r.bottom) == -1) {
            continue;
        }
        const int32_t answer = p.DamageBoss(boss, e.objectDamage[i]);
        if (answer == kTaken) {
            HitSpark(i);
            PlaySe(3);
        } else if (answer == kImmune && type != ShotType::Wide && !flame) {
            PlaySe(14);
        }
        Spend(i);
        if (!flame) {
            return true;
        }
    }
    return false;
}

// This is the last step, so it returns nothing. Answers that are neither codes nor valid part
// indices change nothing.
void MyShot2::TestEnemyX(int32_t i, const Rect& r) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyX, 0);
    if (pool == nullptr) {
        return;
    }
    const int32_t type = e.shotType[i];
    const bool flame = type == ShotType::Flame;
    MyShot2Partners& p = MyShot2Partners::Get();
    // A flame is tested as a circle of radius hitHalfW around its screen point; every other shot
    // is tested with its rectangle.
    const int32_t hit = flame
                            ? p.EnemyXHitTestShotCircle(pool, e.screenX[i], e.screenY[i], e.hitHalfW[i],
                                                        e.damage[i], ShotType::Flame)
                            : p.EnemyXHitTestShot(pool, r.left, r.top, r.right, r.bottom, e.damage[i], type);
    if (hit == -1) {
        return;
    }
    // A held-back hit consumes a wide shot with a sound, while other shots simply go to Hit.
    if (hit == kHeldBack) {
        if (type == ShotType::Wide) {
            PlaySe(14);
            e.shotState[i] = ShotState::Consumed;
        } else {
            e.shotState[i] = ShotState::Hit;
        }
    } else if (hit == kImmune) {
        if (type != ShotType::Wide && !flame) {
            PlaySe(14);
        }
        e.shotState[i] = ShotState::Hit;
    } else if (hit >= 0 && hit < EnemyX::kEntries) {
        HitSpark(i);
        PlaySe(3);
        e.shotState[i] = ShotState::Hit;
    }
}

// The laser first gathers, for each class, the struck candidate nearest the camera: an EnemyH
// entry, the nearest overlapping box of any large enemy, an EnemyL sub-box, the nearest boss box,
// and an EnemyX part. Only the nearest candidate of all takes damage, and the beam is then cut at
// it.
void MyShot2::HitTestLaser(int32_t i) {
    enum Class { kNone = -1, kBoss, kL, kH, kM, kX, kClasses };
    const Rect r = ShotRect(i);
    MyShot2Partners& p = MyShot2Partners::Get();
    const float dmg = e.damage[i];
    // found[] decides whether a class took part; these values only seed the minimum searches for
    // the large enemies and the bosses.
    float dist[kClasses] = {9999999.0f, 99999.0f, 99999.0f, 99999.0f, 99999.0f};
    bool found[kClasses] = {};
    int32_t hEntry = -1, lEntry = -1, xEntry = -1;
    int32_t objectSerial = 0, bossSerial = 0;

    TaskEx* poolH = FindTaskByGroup(TaskGroup::EnemyH, 0);
    if (poolH != nullptr) {
        const int32_t hit =
            p.EnemyHHitTestShot(poolH, r.left, r.top, r.right, r.bottom, dmg, ShotType::Laser);
        if (hit >= 0 && hit < EnemyH::kEntries) {
            const ShotTargetEntry entry = p.EnemyHEntry(poolH, EntryIndex(hit));
            dist[kH] = FromCamera(entry.worldX, entry.worldY);
            found[kH] = true;
            hEntry = hit;
        }
    }

    const int32_t objects = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t k = 0; k < objects; ++k) {
        TaskEx* object = FindTaskByGroup(TaskGroup::EnemyM, k);
        // Unlike the guns, the laser does not skip states 42 and 43 or hit layer 75. Instead it
        // skips kind 752 at alpha 0 and kinds 200/201 in state 63.
        if (object == nullptr || SkippedByGuns(object) || (object->kind == 752 && object->alpha == 0) ||
            ((object->kind == 200 || object->kind == 201) && object->state == 63)) {
            continue;
        }
        hitTestCount += 1;
        int32_t boxes = p.EnemyMBoxCount(object);
        boxes = boxes < kMaxObjectBoxes ? boxes : kMaxObjectBoxes;
        int32_t nearestBox = -1;
        float nearest = 0.0f;
        for (int32_t b = 0; b < boxes; ++b) {
            hitTestCount += 1;
            float x = 0.0f, y = 0.0f;
            p.EnemyMBoxScreen(object, b, x, y);
            if (!Overlaps(x - object->hitHalfW, y - object->hitHalfH, x + object->hitHalfW,
                          y + object->hitHalfH, r.left, r.top, r.right, r.bottom)) {
                continue;
            }
            float wx = 0.0f, wy = 0.0f;
            p.EnemyMBoxWorld(object, b, wx, wy);
            const float d = FromCamera(wx, wy);
            if (nearestBox < 0 || d < nearest) {
                nearestBox = b;
                nearest = d;
            }
        }
        if (nearestBox < 0) {
            continue;
        }
        // Every large enemy the beam overlaps gets its side marked, even one that will not win.
        MarkStruckSide(object, nearestBox, boxes);
        found[kM] = true;
        if (nearest < dist[kM]) {
            dist[kM] = nearest;
            objectSerial = object->serial;
        }
    }

    TaskEx* poolL = GunsReachEnemyL() ? FindTaskByGroup(TaskGroup::EnemyL, 0) : nullptr;
    if (poolL != nullptr) {
        int32_t subBox = -1;
        const int32_t hit = p.EnemyLHitTestShotSubBoxes(poolL, r.left, r.top, r.right, r.bottom, dmg,
                                                        ShotType::Laser, &subBox);
        float x = 0.0f, y = 0.0f;
        if (hit >= 0 && hit < EnemyL::kEntries && p.EnemyLSubBoxWorld(poolL, EntryIndex(hit), subBox, x, y)) {
            dist[kL] = FromCamera(x, y);
            found[kL] = true;
            lEntry = hit;
        }
    }

    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t k = 0; k < bosses; ++k) {
        TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, k);
        if (boss == nullptr) {
            continue;
        }
        const int32_t box = p.HitTestBossBoxes(boss, 1, r.left, r.right, r.top, r.bottom);
        float x = 0.0f, y = 0.0f;
        if (box == -1 || !p.BossBoxWorld(boss, box, x, y)) {
            continue;
        }
        const float d = FromCamera(x, y);
        found[kBoss] = true;
        if (d < dist[kBoss]) {
            dist[kBoss] = d;
            bossSerial = boss->serial;
        }
    }

    TaskEx* poolX = FindTaskByGroup(TaskGroup::EnemyX, 0);
    if (poolX != nullptr) {
        const int32_t hit =
            p.EnemyXHitTestShot(poolX, r.left, r.top, r.right, r.bottom, dmg, ShotType::Laser);
        if (hit >= 0 && hit < EnemyX::kEntries) {
            const ShotTargetEntry entry = p.EnemyXEntry(poolX, EntryIndex(hit));
            dist[kX] = FromCamera(entry.worldX, entry.worldY);
            found[kX] = true;
            xEntry = hit;
        }
    }
    // Only a non-boss candidate moves the beam to Hit.
    if (found[kH] || found[kM] || found[kL] || found[kX]) {
        e.shotState[i] = ShotState::Hit; // a boss alone leaves the beam flying
    }

    // The nearest class wins; a tie goes to the first in this order.
    int32_t winner = kNone;
    // The comparison is strict, so the earlier class in enum order keeps a tie: a boss and an
    // EnemyH entry both at 300 give the boss.
    for (int32_t c = kBoss; c < kClasses; ++c) {
        if (found[c] && (winner == kNone || dist[c] < dist[winner])) {
            winner = c;
        }
    }
    float cut = 0.0f;
    if (winner != kNone) {
        float h = 0.0f;
        switch (winner) {
        case kBoss:
            for (int32_t k = 0; k < bosses; ++k) {
                TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, k);
                if (boss != nullptr && boss->serial == bossSerial) {
                    PlaySe(p.DamageBoss(boss, dmg) == kTaken ? 12 : 14);
                    h = boss->hitHalfH;
                    break;
                }
            }
            break;
        case kL: {
            const ShotTargetEntry entry = p.EnemyLEntry(poolL, EntryIndex(lEntry));
            // An entry in state 45 only gets the sound and takes no damage.
            if (entry.state == 45) {
                PlaySe(14);
            } else {
                p.EnemyLDestroyEntry(poolL, EntryIndex(lEntry), dmg);
                PlaySe(12);
            }
            h = entry.hitHalfH;
            break;
        }
        case kH: {
            const ShotTargetEntry entry = p.EnemyHEntry(poolH, EntryIndex(hEntry));
            // An entry with hp 9999 is left alone unless it is a capsule, which is destroyed
            // without a sound.
            if (static_cast<int32_t>(entry.hp) != 9999) {
                p.EnemyHDestroyEntry(poolH, 0, dmg, EntryIndex(hEntry));
                PlaySe(12);
            } else if (entry.kind == EnemyH::kCapsuleKind) {
                p.EnemyHDestroyEntry(poolH, 0, dmg, EntryIndex(hEntry));
            } else {
                PlaySe(14);
            }
            h = entry.hitHalfH;
            break;
        }
        case kM:
            for (int32_t k = 0; k < objects; ++k) {
                TaskEx* object = FindTaskByGroup(TaskGroup::EnemyM, k);
                if (object != nullptr && object->serial == objectSerial) {
                    PlaySe(p.EnemyMDamage(object, ShotType::Laser, dmg) == kTaken ? 12 : 14);
                    h = object->hitHalfH;
                    break;
                }
            }
            break;
        default: {
            const ShotTargetEntry entry = p.EnemyXEntry(poolX, EntryIndex(xEntry));
            if (static_cast<int32_t>(entry.hp) != 9999) {
                p.EnemyXDestroyEntry(poolX, dmg, EntryIndex(xEntry));
                PlaySe(12);
            } else {
                PlaySe(14);
            }
            h = entry.hitHalfH;
            break;
        }
        }
        // The beam ends at the target.
        cut = dist[winner] - h;
        e.worldX[i] = cameraX - (cut / 2.0f) * std::sin(viewAngle);
        e.worldY[i] = cameraY - (cut / 2.0f) * std::cos(viewAngle);
        e.hitHalfH[i] = cut / 2.0f;
        e.srcBottom[i] = cut / 2.0f - 11.0f < 0.0f ? 0.0f : cut / 2.0f - 11.0f;
        if (auto* flashes = static_cast<Efect4*>(FindTaskByGroup(TaskGroup::Efect4, 0))) {
            flashes->AddEntry(30, cameraX - cut * std::sin(viewAngle), cameraY - cut * std::cos(viewAngle),
                              2.0f, e.drawAngle[i], 0);
        }
    }
    // Every beam pierces the parts along it.
    if (poolX != nullptr) {
        // The piercing pass runs even when nothing was found, and its answer is ignored. With a
        // winner, its top is moved to r.bottom minus the cut, so only that stretch of the beam's
        // original rectangle pierces. Without a winner, the whole rectangle does.
        const float top = winner != kNone ? r.bottom - cut : r.top;
        p.EnemyXHitTestShot(poolX, r.left, top, r.right, r.bottom, dmg, kPierceCode);
    }
}
