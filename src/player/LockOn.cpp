/*
 * Keeps the lock-on cursor above the ship and the homing-missile stock. Each frame Update sets the
 * tint, reads the keys to grow or shrink the cursor and search for targets, keeps the cursor's
 * distance from the ship, and steps its animation. With missiles in stock, LockMissiles tries the
 * enemy pools, then bosses, then large enemies, and a hit spends one missile. The last missile
 * spent may call a carrier option. With none left, LockBombs places free bomb markers through the
 * enemy bullet pool. AddMissiles refills the stock and runs the reload countdown, and the Set
 * calls reshape the cursor from loadout levels.
 */
#include "LockOn.h"

#include <cmath>

#include "Player.h"
#include "ShipPartners.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/EntryPool.h"
#include "option.h"
#include "text/ControlMessage2.h"
#include "text/message.h"

namespace {

constexpr int32_t kCursorSlot = 21;
constexpr uint32_t kLockKey = 1u << 4, kCancelKey = 1u << 7;
constexpr int32_t kCarrierWord = 7, kFullRangeWord = 8;
constexpr int32_t kMaxBoxes = 50;
constexpr float kCarrierPriority = 0.671f;

} // namespace

LockOn::LockOn(int32_t technical, int32_t missiles, int32_t kind_, float x, float y, int32_t wideRange,
               int32_t fullRangeWord) {
    groupId = TaskGroup::LockOn;
    kind = kind_;
    screenX = x;
    screenY = y;
    counter = counter2 = missiles;
    state = kSearching;
    alpha = 255;
    tintR = tintG = tintB = 255;
    scaleX = scaleY = targetScale = 0.4f;
    launchSide = 37;
    animTick = lockWait = heldFrames = 0;
    cursorDistance = 128.0f;
    SetHalfSize(4.0f);
    frame = 0;
    carrierConnecting = -1;
    fullRange = -1;
    wideRangeLevel = 0;
    srcLeft = 64.0f;
    srcTop = 256.0f;
    srcRight = 128.0f;
    srcBottom = 320.0f;
    // A level of -1 counts as 5, giving a reload period of (6-5)*2 = 2; level 0 gives 12.
    const int32_t level = technical == -1 ? 5 : technical;
    reloadPeriod = reloadCountdown = (6 - level) * 2;
    SetWideRange(wideRange == -1 ? 3 : wideRange);
    // Only -1 switches the full-range cursor on; any other word leaves fullRange at -1.
    if (fullRangeWord == -1) {
        SetFullRange(1);
    }
}

void LockOn::SetHalfSize(float half) {
    hitHalfW = hitHalfH = half;
}

int32_t LockOn::SetTechnical(int32_t operation, int32_t level) {
    if (operation == 500) {
        const int32_t l = level == -1 ? 5 : level;
        // Takes 2*l off the running countdown, e.g. countdown 8 at level 5 becomes -2, which then
        // restarts at the new period of 2.
        reloadCountdown -= 2 * l;
        reloadPeriod = (6 - l) * 2;
        if (reloadCountdown < 0) {
            reloadCountdown = reloadPeriod;
        }
    } else if (operation == 501) {
        reloadPeriod = reloadCountdown = 12;
    }
    return 1;
}

int32_t LockOn::SetWideRange(int32_t level) {
    const int32_t l = level == -1 ? 3 : level;
    wideRangeLevel = l;
    // Level 0 also snaps the current scale to 0.4. For l > 0 the half size becomes (l+1)*4 (16 at
    // level 3) and the target scale 0.4+0.1*l (0.7 at level 3), which GrowCursor then eases
    // toward. Negative levels other than -1 are stored but reshape nothing.
    if (l == 0) {
        SetHalfSize(4.0f);
        targetScale = scaleX = scaleY = 0.4f;
    } else if (l > 0) {
        SetHalfSize(static_cast<float>(l + 1) * 4.0f);
        targetScale = 0.4f + 0.1f * static_cast<float>(l);
    }
    return 1;
}

void LockOn::SetFullRange(int32_t flag) {
    if (flag == 1) {
        fullRange = 1;
        cursorDistance = 128.0f;
        SetHalfSize(12.0f);
        // A target of 12 makes GrowCursor add 0.24 to the scale and 7.25 to the hit half size on
        // each held frame.
        targetScale = 12.0f;
        scaleX = scaleY = 0.74f;
        angle = 0.0f;
        srcLeft = 448.0f;
        srcTop = 320.0f;
        srcRight = 512.0f;
        srcBottom = 384.0f;
    } else if (flag == -1) {
        fullRange = -1;
        scaleX = scaleY = 0.4f;
        srcLeft = 64.0f;
        srcTop = 256.0f;
        srcRight = 128.0f;
        srcBottom = 320.0f;
        cursorDistance = 300.0f;
        // Restores the half size and target scale of the stored wide-range level.
        SetWideRange(wideRangeLevel);
    }
}

int32_t LockOn::AddMissiles(int32_t amount) {
    // A full stock ignores every code, kCarrierGone included, so carrierConnecting stays as it is
    // then.
    if (counter >= counter2) {
        return 0;
    }
    switch (amount) {
    case kRefill:
        counter = counter2;
        return 1;
    case kTimedReload:
    case kFastReload:
        // A missile arrives only when the countdown falls below 0. With a period of 2 the calls
        // run 2→1, 1→0, then 0→-1 adds one, so there is one missile per period+1 calls.
        reloadCountdown -= 1;
        if (reloadCountdown >= 0) {
            return 1;
        }
        counter += 1;
        if (amount == kTimedReload) {
            reloadCountdown = reloadPeriod;
        } else {
            // The fast reload gives one missile per 5 calls; past 10 missiles the carrier no
            // longer counts as connecting, which lets LockMissiles lock again.
            reloadCountdown = 4;
            if (counter > 10) {
                carrierConnecting = -1;
            }
        }
        if (counter >= counter2) {
            counter = counter2;
            // 2 tells the caller the stock just became full; 5 means a missile arrived with more
            // still to come.
            return 2;
        }
        PlaySe(57);
        return 5;
    case kCarrierGone:
        carrierConnecting = -1;
        return 1;
    default:
        counter += amount;
        // The message shows only when the sum goes past the maximum: 8 of 10 plus 2 stays silent,
        // plus 3 clamps to 10 and shows it.
        if (counter > counter2) {
            counter = counter2;
            CreateTask<message>(0.999f, 30, "MISSILE         OK", 1, fieldRight / 2.0f, 720.0f, 1, 0.75f,
                                0.0f);
            PlaySe(58);
        }
        return 1;
    }
}

void LockOn::Update() {
    // In the garage and in dock states 80 and 81 the cursor neither follows the ship nor reads
    // keys.
    if (kind == kGarage || playerDockState == 80 || playerDockState == 81) {
        return;
    }
    Player* ship = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (ship == nullptr) {
        // Without a ship the cursor removes itself.
        DeleteTask(this);
        return;
    }
    if (ship->state == PlayerState::Destroyed) {
        alpha = 0;
        return;
    }
    if (alpha == 0) {
        alpha = 255;
    }
    Tint();
    ReadKeys(ship);
    // hp here is a pace value, not health: 150 plus the shield lost while shieldWorking is -1. A
    // higher value lengthens the wait between locks and slows the spin.
    hp = 150.0f;
    if (ship->shieldWorking == -1) {
        hp += ship->shieldMax - ship->shield;
    }
    KeepCursorDistance();
    Animate(ship);
}

void LockOn::Tint() {
    // Red with no missiles left and yellow with 1 to 9; once it has been tinted, 10 or more
    // missiles turn it white again. Searching without reaching 10 keeps the last colour.
    if (state == kLocked && counter == 0) {
        tintR = 255;
        tintG = tintB = 0;
    } else if (state == kLocked && counter >= 1 && counter <= 9) {
        tintR = tintG = 255;
        tintB = 0;
    }
    if (tintB == 0 && counter >= 10) {
        tintR = tintG = tintB = 255;
    }
}

void LockOn::GrowCursor(bool halfSizeToo) {
    if (targetScale > scaleX) {
        // Steps by a fiftieth of the target, so going from 0.4 to 0.7 takes about 22 held frames.
        scaleX += targetScale / 50.0f;
        scaleY += targetScale / 50.0f;
        if (halfSizeToo && fullRange == 1) {
            SetHalfSize(hitHalfW + 7.25f);
        }
    }
}

void LockOn::ShrinkCursor() {
    // Shrinks to half the target scale, or to 0.75 with the full-range cursor, whose hit box
    // shrinks in step.
    const float floor = fullRange == 1 ? 0.75f : targetScale / 2.0f;
    if (scaleX > floor) {
        scaleX -= targetScale / 50.0f;
        scaleY -= targetScale / 50.0f;
        if (fullRange == 1) {
            SetHalfSize(hitHalfW - 7.25f);
        }
    }
}

void LockOn::ReadKeys(TaskEx* ship) {
    (void)ship;
    const bool lockKey = (keyBits & kLockKey) != 0;
    const bool cancelKey = (keyBits & kCancelKey) != 0;
    if (lockKey && !cancelKey && counter > 0) {
        heldFrames += 1;
        // On the first held frame the enemy bullet pool's counter2 goes back to 8.
        if (heldFrames == 1) {
            if (TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyShot2, 0)) {
                pool->counter2 = 8; // the missile fan starts over
            }
        }
        if (heldFrames > 10000) {
            // Wraps to 2, not 1, so a very long hold never repeats the first-frame reset.
            heldFrames = 2;
        }
        GrowCursor(true);
        if (state == kSearching) {
            LockMissiles();
        } else {
            lockWait += 1;
            // After a lock the cursor waits hp/32 frames before searching again, e.g. 4 frames at
            // hp 150.
            if (hp > 100.0f && lockWait > static_cast<int32_t>(hp / 32.0f)) {
                lockWait = 0;
                state = kSearching;
            }
        }
    } else if (lockKey && counter == 0 && fullRange == -1) {
        GrowCursor(false);
        if (state == kSearching) {
            LockBombs();
        } else {
            lockWait += 1;
            if (lockWait > 32) {
                lockWait = 0;
                state = kSearching;
            }
        }
    } else {
        heldFrames = 0;
        ShrinkCursor();
    }
}

void LockOn::KeepCursorDistance() {
    if (counter > 0 && fullRange == -1) {
        // With missiles the cursor sits 300 above the ship; any shorter distance, such as 128 from
        // the constructor, is snapped back and the wide-range shape reapplied.
        if (cursorDistance < 299.0f) {
            cursorDistance = 300.0f;
            SetWideRange(wideRangeLevel);
        }
    } else if (counter == 0 && fullRange == -1) {
        // With no missiles the distance becomes 240 unless it already lies in 129..241.
        if (cursorDistance > 241.0f || cursorDistance < 129.0f) {
            cursorDistance = 240.0f;
            angle = 0.0f;
            SetHalfSize(4.0f);
            scaleX = scaleY = targetScale = 0.4f;
        }
    }
}

void LockOn::Animate(const TaskEx* ship) {
    animTick += 1;
    screenX = ship->screenX;
    screenY = ship->screenY - cursorDistance;
    // The frame steps every 5 updates through 13 cells, 0 to 12.
    if (animTick > 4) {
        frame = frame >= 12 ? 0 : frame + 1;
        animTick = 0;
    }
    if (fullRange == -1) {
        // Cells are 64 pixels, 8 to a row from y 256: frame 10 reads left 128, top 320.
        srcLeft = 64.0f * static_cast<float>(frame % 8);
        srcTop = 256.0f + 64.0f * static_cast<float>(frame / 8);
        srcRight = srcLeft + 64.0f;
        srcBottom = srcTop + 64.0f;
        if (counter > 0) {
            // At hp 150 the spin is 0.05-150/12800, about 0.038 radians a frame; it stops at hp
            // 640.
            angle += 0.05f - hp / 12800.0f;
        }
    } else {
        srcLeft = 448.0f;
        srcTop = 320.0f;
        srcRight = 512.0f;
        srcBottom = 384.0f;
    }
}

bool LockOn::OverMotherShip() {
    const int32_t parts = CountTasksOfGroup(TaskGroup::Mother);
    for (int32_t n = 0; n < parts; ++n) {
        TaskEx* part = FindTaskByGroup(TaskGroup::Mother, n);
        if (part != nullptr &&
            ShipPartners::Get().MotherHitTestRect(part, screenX - hitHalfW, screenY - hitHalfH,
                                                  screenX + hitHalfW, screenY + hitHalfH) == 6) {
            return true;
        }
    }
    return false;
}

bool LockOn::AddObjectMarker(int32_t type, float x, float y, float markerSpeed, int32_t serialOfTarget,
                             int32_t box) {
    TaskEx* pool = FindTaskByGroup(TaskGroup::EnemyShot2, 0);
    if (pool == nullptr) {
        return false;
    }
    // launchSide travels in the speed argument and the box index in the angle argument of the
    // bullet pool's AddShot.
    ShipPartners::Get().EnemyShot2AddShot(pool, type, x, y, static_cast<float>(launchSide), markerSpeed,
                                          serialOfTarget, static_cast<float>(box), 0);
    return true;
}

void LockOn::PostLog(const char* text) {
    if (auto* log = static_cast<ControlMessage2*>(FindTaskByGroup(TaskGroup::ControlMessage2, 0))) {
        log->AddTextLine(ControlMessage2::kLog, text, -1, 32.0f, 64.0f, 0.75f, 0.75f, 0.0f, 1.0f, 200);
    }
}

void LockOn::TakeLock() {
    state = kLocked;
    // Alternates the side, so successive missiles launch from alternate sides.
    launchSide = launchSide == 37 ? 39 : 37;
}

void LockOn::LockMissiles() {
    // No locks while a carrier is still connecting.
    if (carrierConnecting == 1 || counter == 0) {
        return;
    }
    if (fullRange == -1 && OverMotherShip()) {
        return;
    }
    ShipPartners& partners = ShipPartners::Get();
    const float l = screenX - hitHalfW, t = screenY - hitHalfH, r = screenX + hitHalfW,
                b = screenY + hitHalfH;
    bool locked = false;
    const int32_t pools[3] = {TaskGroup::EnemyL, TaskGroup::EnemyH, TaskGroup::EnemyX};
    for (int32_t group : pools) {
        TaskEx* pool = FindTaskByGroup(group, 0);
        if (pool == nullptr) {
            continue;
        }
        const float side = static_cast<float>(launchSide);
        int32_t answer = -1;
        if (group == TaskGroup::EnemyL) {
            answer = partners.EnemyLHitTestLockOn(pool, 0, l, t, r, b, side);
        } else if (group == TaskGroup::EnemyH) {
            answer = partners.EnemyHHitTestLockOn(pool, 0, l, t, r, b, side);
        } else {
            answer = partners.EnemyXHitTestLockOn(pool, 0, l, t, r, b, side);
        }
        // The first pool answering 6 takes the lock; the pools mark their own target, so no marker
        // is added here.
        if (answer == 6) {
            locked = true;
            break;
        }
    }
    bool searchEnded = locked;
    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < bosses && !searchEnded; ++n) {
        TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, n);
        // Bosses and objects with maxHp 99999 are never locked.
        if (boss == nullptr || boss->maxHp == 99999.0f) {
            continue;
        }
        // The boss and object box tests take the edges in left, right, top, bottom order, unlike
        // the pool tests.
        const int32_t box = partners.HitTestBossBoxes(boss, 2, l, r, t, b);
        if (box != -1) {
            locked = AddObjectMarker(16, 9999.0f, 9999.0f, 50.0f, boss->serial, box);
            // A box hit ends the search even when no marker could be added, and then no missile is
            // spent.
            searchEnded = true;
        }
    }
    const int32_t objects = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t n = 0; n < objects && !searchEnded; ++n) {
        TaskEx* obj = FindTaskByGroup(TaskGroup::EnemyM, n);
        if (obj == nullptr) {
            continue;
        }
        // The full-range cursor tests the boxes in mode 7.
        const int32_t box = partners.EnemyMHitTestBoxes(obj, fullRange == 1 ? 7 : 0, l, r, t, b);
        if (box != -1) {
            locked = AddObjectMarker(20, 9999.0f, 9999.0f, 50.0f, obj->serial, box);
            searchEnded = true;
        }
    }
    if (!locked) {
        return;
    }
    TakeLock();
    counter -= 1;
    if (counter == 0) {
        // Runs once, on the lock that spends the last missile.
        MissilesSpent();
    }
}

void LockOn::MissilesSpent() {
    PostLog("OUT OF MISSILE");
    for (int32_t n = 0; TaskEx* t = FindTaskByGroup(TaskGroup::Option, n); ++n) {
        // An existing carrier option means a supply is already coming.
        if (t->kind == option::kCarrier) {
            return;
        }
    }
    Player* ship = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, 0));
    if (ship == nullptr) {
        return;
    }
    const int32_t carriers = ship->loadout[kCarrierWord];
    // 0 or 99 in the carrier word means no carrier: full range is dropped and cleared from the
    // loadout.
    if (carriers == 0 || carriers == 99) {
        if (fullRange == 1) {
            fullRange = -1;
            ship->loadout[kFullRangeWord] = 0;
        }
        PlaySe(45);
        return;
    }
    PlaySe(47);
    const int32_t r = GameRand();
    // The carrier starts at a random x from 0 to 799 and carries counter2 as its load.
    CreateTask<option>(kCarrierPriority, counter2, option::kCarrier, static_cast<float>(r % 800), 0.0f);
    ship->ApplyEquipment(1, kCarrierWord);
    carrierConnecting = 1;
    PostLog("MISSILE CARRIER CONNECT START");
}

void LockOn::LockBombs() {
    if (counter > 0) {
        return;
    }
    if (OverMotherShip()) {
        return;
    }
    ShipPartners& partners = ShipPartners::Get();
    const float l = screenX - hitHalfW, t = screenY - hitHalfH, r = screenX + hitHalfW,
                b = screenY + hitHalfH;
    const int32_t pools[3] = {TaskGroup::EnemyL, TaskGroup::EnemyH, TaskGroup::EnemyX};
    for (int32_t group : pools) {
        TaskEx* pool = FindTaskByGroup(group, 0);
        if (pool == nullptr) {
            continue;
        }
        int32_t answer = -1;
        if (group == TaskGroup::EnemyL) {
            // Bomb tests use mode 1 and pass the cursor distance in place of the launch side.
            answer = partners.EnemyLHitTestLockOn(pool, 1, l, t, r, b, cursorDistance);
        } else if (group == TaskGroup::EnemyH) {
            answer = partners.EnemyHHitTestLockOn(pool, 1, l, t, r, b, cursorDistance);
        } else {
            answer = partners.EnemyXHitTestLockOn(pool, 1, l, t, r, b, cursorDistance);
        }
        if (answer == 6) {
            TakeLock();
            return;
        }
    }
    // The world point under the cursor.
    const float wx = cameraX - cursorDistance * std::cos(1.57075f - viewAngle);
    const float wy = cameraY - cursorDistance * std::sin(viewAngle + 1.57075f);
    const int32_t objects = CountTasksOfGroup(TaskGroup::EnemyM);
    for (int32_t n = 0; n < objects; ++n) {
        TaskEx* obj = FindTaskByGroup(TaskGroup::EnemyM, n);
        if (obj == nullptr || obj->maxHp == 99999.0f || obj->state == 63) {
            continue;
        }
        const int32_t k = obj->kind;
        if (k == 100 || k == 101 || k == 102 || k == 205 || k == 2 || k == 0 || k == 9999 || k == 77 ||
            partners.EnemyMLockCount(obj) <= 0) {
            continue;
        }
        int32_t boxes = partners.EnemyMBoxCount(obj);
        // At most 50 boxes are tested for each object.
        boxes = boxes > kMaxBoxes ? kMaxBoxes : boxes;
        for (int32_t box = 0; box < boxes; ++box) {
            float bx = 0.0f, by = 0.0f;
            partners.EnemyMBoxScreen(obj, box, bx, by);
            hitTestCount += 1;
            if (bx - obj->hitHalfW < r && bx + obj->hitHalfW > l && by - obj->hitHalfH < b &&
                by + obj->hitHalfH > t) {
                if (k == 200 || k == 201) {
                    int32_t* word = partners.EnemyMModeWord(obj);
                    if (word != nullptr && *word == -1) {
                        *word = box < boxes / 2 ? 503 : 502;
                    }
                }
                if (AddObjectMarker(23, wx, wy, cursorDistance, obj->serial, box)) {
                    TakeLock();
                }
                // The first overlapping box ends the search whether or not the marker was added.
                return;
            }
        }
    }
    const int32_t bosses = CountTasksOfGroup(TaskGroup::Boss);
    for (int32_t n = 0; n < bosses; ++n) {
        TaskEx* boss = FindTaskByGroup(TaskGroup::Boss, n);
        if (boss == nullptr || boss->maxHp == 99999.0f) {
            continue;
        }
        const int32_t box = partners.HitTestBossBoxes(boss, 2, l, r, t, b);
        if (box != -1) {
            if (AddObjectMarker(23, wx, wy, cursorDistance, boss->serial, box)) {
                TakeLock();
            }
            return;
        }
    }
}

void LockOn::Draw(platform::Sprite* sprite) {
    // Dock state 64 hides the cursor, even though Update still runs in it.
    if (kind == kGarage || playerDockState == 80 || playerDockState == 81 || playerDockState == 64) {
        return;
    }
    EntryPool::SpriteDraw d;
    d.textureSlot = kCursorSlot;
    d.left = srcLeft;
    d.top = srcTop;
    d.right = srcRight;
    d.bottom = srcBottom;
    // Rotates and scales about the middle of the 64-pixel cell.
    d.centerX = (srcRight - srcLeft) / 2.0f;
    d.centerY = (srcBottom - srcTop) / 2.0f;
    d.x = screenX;
    d.y = screenY;
    d.scaleX = scaleX;
    d.scaleY = scaleY;
    d.rotation = angle;
    d.color = EntryPool::Argb(alpha, tintR, tintG, tintB);
    EntryPool::DrawSprite(sprite, d);
}

void LockOn::DigestFields(StateSink& s) const {
    // The lock-on fields follow the base fields, and the sink receives them in this call order.
    TaskEx::DigestFields(s);
    s.Add("tintR", tintR);
    s.Add("tintG", tintG);
    s.Add("tintB", tintB);
    s.Add("scaleX", scaleX);
    s.Add("scaleY", scaleY);
    s.Add("targetScale", targetScale);
    s.Add("launchSide", launchSide);
    s.Add("animTick", animTick);
    s.Add("lockWait", lockWait);
    s.Add("heldFrames", heldFrames);
    s.Add("cursorDistance", cursorDistance);
    s.Add("reloadPeriod", reloadPeriod);
    s.Add("reloadCountdown", reloadCountdown);
    s.Add("wideRangeLevel", wideRangeLevel);
    s.Add("carrierConnecting", carrierConnecting);
    s.Add("fullRange", fullRange);
}
