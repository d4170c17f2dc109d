/*
 * Each instance is one shot or effect sprite that lives as a task of its own. The constructor sets
 * shared defaults and `SetUpKind` then overrides them for each kind. Each `Update` runs the player
 * hit test, then `MoveByKind`, which hands the effect kinds to `MoveEffect`. It then projects
 * world to screen for most kinds, culls the sprite once it is off screen, and lets `Animate` step
 * the source cell every seventh update. Any step that deletes the task returns false, so `Update`
 * stops touching it. Kinds from `Drifter` up go into the object group, which `HitTestPlayer`
 * skips.
 */
#include "EnemyShot.h"

#include <cmath>

#include "HomingTurn.h"
#include "core/Random.h"
#include "core/SoundBank.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/EntryPool.h"
#include "player/Player.h"

namespace {

// Quarter turn taken off the travel angle to get the draw rotation of most kinds; some kinds set
// `angle` themselves.
constexpr float kHalfPi = 1.5707963705062866f;
// The player state in which the opening's pieces hold still.
constexpr int32_t kShipHeld = PlayerState::Ordeal;

// False when there is no player task or the player is held, so `Ember`, `Flicker`, `Fragment` and
// `ShipShot` freeze in both cases.
bool ShipMoving(const TaskEx* player) {
    return player != nullptr && player->state != kShipHeld;
}

} // namespace

EnemyShot::EnemyShot(int32_t shotKind, float x, float y, float angleIn, float speedIn, int32_t param,
                     float fparam) {
    kind = shotKind;
    groupId = TaskGroup::EnemyShot;
    worldX = screenX = drawX = x;
    worldY = screenY = drawY = y;
    // Per-kind parameter: frames of turning for `Homing` and `Seeker`, re-aims for `Aimed`;
    // several kinds overwrite it in `SetUpKind`.
    counter2 = param;
    hitHalfW = 2.0f;
    hitHalfH = 4.0f;
    speed = speedIn;
    hp = maxHp = 1.0f;
    // Velocity from angle and speed, e.g. angle 0 and speed 3 give (3, 0) px per frame.
    velX = std::cos(angleIn) * speedIn;
    velY = std::sin(angleIn) * speedIn;
    // `Animate` decrements this before testing it, so 6 means a cell step on every seventh update.
    counter = 6;
    frame = 0;
    angle = angleIn - kHalfPi;
    scale = 1.0f;
    textureSlot = 7;
    srcLeft = srcTop = srcRight = srcBottom = 0.0f;
    SetUpKind(angleIn, fparam);
}

void EnemyShot::SetCell(float left, float top, float right, float bottom) {
    srcLeft = left;
    srcTop = top;
    srcRight = right;
    srcBottom = bottom;
}

void EnemyShot::SetUpKind(float angleIn, float fparam) {
    using namespace SingleShotKind;
    // Kinds 992 and up are effects; the object group makes `HitTestPlayer` return at once for
    // them, `ShipShot` included.
    if (kind >= Drifter) {
        groupId = TaskGroup::Object;
    }
    switch (kind) {
    case Needle:
        textureSlot = 3;
        SetCell(0, 16, 8, 32);
        hitHalfW = hitHalfH = 2.0f;
        scale = 2.0f;
        // Five hit points: each overlapping player takes one, so a needle outlives four hits and
        // is deleted after the fifth.
        hp = 5.0f;
        break;
    case Pellet:
        textureSlot = 3;
        SetCell(32, 0, 40, 16);
        hitHalfW = hitHalfH = 2.0f;
        break;
    case Homing:
        SetCell(0, 16, 16, 32);
        hitHalfW = hitHalfH = 4.0f;
        break;
    case Dot:
        textureSlot = 3;
        SetCell(0, 0, 8, 16);
        hitHalfW = hitHalfH = 2.0f;
        break;
    case Aimed:
    case Orb:
        SetCell(0, 0, 16, 16);
        hitHalfW = hitHalfH = 4.0f;
        break;
    case Seeker:
        SetCell(32, 50, 40, 59);
        // The seeker itself draws at zero alpha, and its 9999 hp keeps hits from using it up; the
        // `SeekerPuff` it spawns each frame is what shows.
        alpha = 0;
        hp = maxHp = 9999.0f;
        hitHalfW = hitHalfH = 2.0f;
        angle = angleIn;
        break;
    case Spinner:
        SetCell(64, 48, 80, 64);
        hitHalfW = hitHalfH = 4.0f;
        break;
    case Star:
        SetCell(64, 32, 80, 48);
        hitHalfW = hitHalfH = 4.0f;
        break;
    case Drifter: {
        SetCell(0, 112, 16, 128);
        const int32_t size = GameRand();
        // Scale is 0.5 to 0.9 in steps of 0.1, e.g. a draw of 7 gives 7 % 5 = 2 and scale 0.7. The
        // negative speed sends it against `angleIn` at that many px per frame.
        scale = 0.5f + static_cast<float>(size % 5) / 10.0f;
        speed = -scale;
        velX = std::cos(angleIn) * -scale;
        velY = std::sin(angleIn) * -scale;
        const int32_t wait = GameRand();
        // Frames until the next wait is drawn, 50 to 349 here; `MoveEffect` redraws 50 to 399.
        counter2 = 50 + wait % 300;
        break;
    }
    case Ember: {
        textureSlot = 3;
        // Picks one of four 8-px cells, e.g. f = 2 gives x 48 to 56. `Animate` leaves `Ember` on
        // this cell for good.
        const int32_t f = GameRand() % 4;
        frame = f;
        SetCell(32.0f + 8.0f * f, 48, 40.0f + 8.0f * f, 56);
        counter2 = 0;
        break;
    }
    case Flicker:
        textureSlot = 3;
        SetCell(0, 48, 8, 64);
        counter2 = 0;
        scale = 0.6f;
        break;
    case Charge:
        SetCell(0, 64, 16, 80);
        alpha = 0;
        counter2 = 0;
        // Shrinks by 0.5 per update from 10: after 19 updates scale is 0.5 and alpha 95, and the
        // twentieth update fires the seeker.
        scale = 10.0f;
        angle = angleIn;
        break;
    case SeekerPuff:
        SetCell(32, 50, 40, 59);
        alpha = 255;
        counter2 = 0;
        angle = angleIn;
        hitHalfW = hitHalfH = 2.0f;
        // Spawned with speed 0 by `Seeker`, so the puff stays where it was dropped while it fades.
        scale = fparam;
        break;
    case Fragment:
        textureSlot = 0;
        SetCell(128, 304, 144, 320);
        alpha = 0;
        counter2 = 0;
        angle = angleIn;
        // `Fragment` and `ShipShot` are placed and moved in screen px on `drawX`/`drawY`, so
        // `Update` does not project them.
        scale = fparam;
        break;
    case Bloom:
        textureSlot = 18;
        SetCell(0, 0, 128, 128);
        alpha = 96;
        scale = 0.5f;
        break;
    case ShipShot:
        textureSlot = 1;
        SetCell(0, 0, 8, 24);
        alpha = 255;
        counter2 = 0;
        angle = angleIn + kHalfPi;
        scale = fparam;
        break;
    default:
        break;
    }
}

void EnemyShot::Update() {
    if (runState == kRunPaused) {
        return;
    }
    // The hit test runs before the move, so a shot whose hp it spends is deleted here without
    // moving again.
    HitTestPlayer();
    if (hp == 0.0f) {
        DeleteTask(this);
        return;
    }
    const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    if (!MoveByKind(player)) {
        return;
    }
    if (kind != SingleShotKind::Fragment && kind != SingleShotKind::ShipShot) {
        Project();
    }
    // Cull box: x from -28 to 828 and y from -128 to 728, each widened by 1 px.
    if (screenX - 1.0f >= 828.0f || screenY - 1.0f >= 728.0f || screenX + 1.0f < -28.0f ||
        screenY + 1.0f < -128.0f) {
        DeleteTask(this);
        return;
    }
    Animate(player);
}

void EnemyShot::Move() {
    worldX += velX;
    worldY += velY;
}

bool EnemyShot::MoveByKind(const TaskEx* player) {
    using namespace SingleShotKind;
    float turnedX = 0.0f, turnedY = 0.0f;
    switch (kind) {
    case Spinner:
        Move();
        angle += 0.1f;
        return true;
    case Homing:
        // Counts down first, so a param of 10 turns the shot on 9 updates and then lets it fly
        // straight.
        counter2 -= 1;
        if (counter2 > 0 && player != nullptr) {
            HomingTurn::TowardCamera(worldX, worldY, screenX, speed, velX, velY, turnedX, turnedY);
        }
        Move();
        return true;
    case Aimed:
        // Re-aims straight at the camera point, not the player sprite, for as many updates as the
        // param gives.
        if (counter2 != 0 && player != nullptr) {
            const float a = std::atan2(cameraY - worldY, cameraX - worldX);
            velX = std::cos(a) * speed;
            velY = std::sin(a) * speed;
            counter2 -= 1;
        }
        Move();
        return true;
    case Seeker:
        counter2 -= 1;
        if (counter2 > 0 && player != nullptr) {
            HomingTurn::TowardCamera(worldX, worldY, screenX, speed, velX, velY, turnedX, turnedY);
            // The sprite follows the turned direction, offset by 1.5 rather than `kHalfPi`.
            angle = std::atan2(turnedY, turnedX) - 1.5f;
        }
        Move();
        // The trail puff is skipped when there is no room for it.
        CreateTask<EnemyShot>(0.66f, static_cast<int32_t>(SeekerPuff), worldX, worldY, angle, 0.0f, 0, 1.0f);
        return true;
    case Needle:
    case Pellet:
    case Dot:
    case Orb:
    case Star:
        Move();
        return true;
    default:
        return MoveEffect(player);
    }
}

bool EnemyShot::MoveEffect(const TaskEx* player) {
    using namespace SingleShotKind;
    switch (kind) {
    case Drifter:
        counter2 -= 1;
        Move();
        // Once the wait runs out, a new one is drawn and the drifter keeps moving.
        if (counter2 < 0) {
            const int32_t wait = GameRand();
            counter2 = 50 + wait % 350;
        }
        return true;
    case Ember:
        if (ShipMoving(player)) {
            if (screenY >= 500.0f) {
                DeleteTask(this);
                return false;
            }
            worldY += speed;
        }
        return true;
    case Flicker:
        if (ShipMoving(player)) {
            counter2 += 1;
            if (counter2 == 10) {
                DeleteTask(this);
                return false;
            }
            Move();
        }
        return true;
    case Charge:
        // See `SetUpKind`: after 19 updates the charge ends at scale 0.5. It then spawns a seeker
        // at speed 8 that turns for 249 frames, plays sound 23 and deletes itself.
        if (scale > 0.5f) {
            scale -= 0.5f;
            alpha += 5;
            return true;
        }
        CreateTask<EnemyShot>(0.6f, static_cast<int32_t>(Seeker), worldX, worldY, angle, 8.0f, 250, 0.0f);
        PlaySe(23);
        DeleteTask(this);
        return false;
    case SeekerPuff:
        counter2 += 1;
        Move();
        // Alpha jumps to 212 and drops 6 a frame, reaching 32 on update 31; update 32 deletes the
        // puff.
        if (counter2 == 1) {
            alpha = 212;
        } else if (counter2 == 32) {
            DeleteTask(this);
            return false;
        } else {
            alpha -= 6;
        }
        return true;
    case Fragment:
        if (ShipMoving(player)) {
            counter2 += 1;
            drawX += velX;
            drawY += velY;
            scale += 0.05f;
            // Hidden for two updates, 96 on the third, then 5 less each update down to 36; the
            // sixteenth update deletes it.
            if (counter2 < 3) {
                alpha = 0;
            } else if (counter2 == 3) {
                alpha = 96;
            } else if (counter2 == 16) {
                DeleteTask(this);
                return false;
            } else {
                alpha -= 5;
            }
        }
        return true;
    case Bloom:
        if (scale >= 10.0f) {
            DeleteTask(this);
            return false;
        }
        // With a param of 0, the growth is 2k/120 on update k and alpha drops 4 a frame. Update 24
        // brings alpha to 0 and deletes the bloom at scale 5.5, before the 10.0 limit is reached.
        counter2 += 2;
        alpha -= 4;
        scale += static_cast<float>(counter2) / 120.0f;
        if (alpha < 4) {
            alpha = 0;
            DeleteTask(this);
            return false;
        }
        return true;
    case ShipShot:
        if (ShipMoving(player)) {
            drawX += velX;
            drawY += velY;
            if (drawY < -32.0f) {
                DeleteTask(this);
                return false;
            }
        }
        return true;
    default:
        return true;
    }
}

void EnemyShot::Project() {
    // Wraps the world point near the camera and projects it at depth 1; the draw point then
    // follows the screen point.
    EntryPool::WrapToCamera(worldX, worldY);
    EntryPool::Project(worldX, worldY, 1.0f, screenX, screenY);
    drawX = screenX;
    drawY = screenY;
}

void EnemyShot::Animate(const TaskEx* player) {
    using namespace SingleShotKind;
    counter -= 1;
    if (counter >= 0) {
        return;
    }
    counter = 6;
    // Frames run 0 to 3; most kinds pick the cell at x offset frame times the cell width.
    frame = (frame + 1) % 4;
    const float f = static_cast<float>(frame);
    switch (kind) {
    case Needle:
        SetCell(8 * f, 16, 8 * f + 8, 32);
        break;
    case Pellet:
        SetCell(32 + 8 * f, 0, 40 + 8 * f, 16);
        break;
    case Homing:
        SetCell(16 * f, 16, 16 * f + 16, 32);
        break;
    case Dot:
        SetCell(8 * f, 0, 8 * f + 8, 16);
        break;
    case Aimed:
    case Orb:
        SetCell(16 * f, 0, 16 * f + 16, 16);
        break;
    case Seeker:
        SetCell(32, 50, 40, 59);
        break;
    case Spinner:
        SetCell(64 + 16 * f, 48, 80 + 16 * f, 64);
        break;
    case Star:
        SetCell(64 + 16 * f, 32, 80 + 16 * f, 48);
        break;
    case Drifter:
        // With under 64 frames left in its wait, the drifter holds a fixed cell.
        if (counter2 < 64) {
            SetCell(48, 112, 64, 128);
        } else {
            SetCell(16 * f, 112, 16 * f + 16, 128);
        }
        break;
    case Flicker:
        SetCell(8 * f, 48, 8 * f + 8, 64);
        break;
    case Charge:
        SetCell(16 * f, 64, 16 * f + 16, 80);
        break;
    case SeekerPuff:
        SetCell(32 + 8 * f, 50, 40 + 8 * f, 59);
        break;
    case Fragment:
        if (ShipMoving(player)) {
            frame = GameRand() % 4;
            const float g = static_cast<float>(frame);
            SetCell(128 + 16 * g, 304, 144 + 16 * g, 320);
        }
        break;
    case Bloom:
        SetCell(0, 0, 128, 128);
        break;
    default: // Ember and ShipShot keep their cell
        break;
    }
}

void EnemyShot::HitTestPlayer() {
    if (groupId == TaskGroup::Object) {
        return;
    }
    // Walks every player task in group order until the lookup returns null.
    for (int32_t n = 0;; ++n) {
        auto* player = static_cast<Player*>(FindTaskByGroup(TaskGroup::Player, n));
        if (player == nullptr) {
            return;
        }
        // A protected state on a player, or hit state 62, ends the whole test, players after it
        // included.
        if (player->state == PlayerState::Destroyed || player->state == PlayerState::Blinking ||
            player->state == PlayerState::ShieldDown || playerHitState == 62) {
            return;
        }
        hitTestCount += 1;
        // Strict box overlap, so touching edges miss: a shot at x 100 with half width 2 against a
        // player at 105 with half width 3 gives 102 > 102, false.
        const bool overlap = screenX + hitHalfW > player->screenX - player->hitHalfW &&
                             player->screenX + player->hitHalfW > screenX - hitHalfW &&
                             screenY + hitHalfH > player->screenY - player->hitHalfH &&
                             player->screenY + player->hitHalfH > screenY - hitHalfH;
        if (!overlap) {
            continue;
        }
        player->TakeDamage(0, 25.0f);
        if (hp != 0.0f) {
            hp -= 1.0f;
        }
        // Stops once spent; `Update` deletes the shot on seeing hp 0.
        if (hp == 0.0f) {
            return;
        }
    }
}

void EnemyShot::Draw(platform::Sprite* sprite) {
    // A sprite of no size has nothing to show (and could not be placed).
    if (scale == 0.0f) {
        return;
    }
    EntryPool::SpriteDraw d;
    d.textureSlot = textureSlot;
    d.left = srcLeft;
    d.top = srcTop;
    d.right = srcRight;
    d.bottom = srcBottom;
    // Rotates about the cell centre, half the cell size; the view angle is added so sprites turn
    // with the view.
    d.centerX = (srcRight - srcLeft) / 2.0f;
    d.centerY = (srcBottom - srcTop) / 2.0f;
    d.x = drawX;
    d.y = drawY;
    d.scaleX = d.scaleY = scale;
    d.rotation = angle + viewAngle;
    d.color = EntryPool::Argb(alpha, 255, 255, 255);
    EntryPool::DrawSprite(sprite, d);
}

void EnemyShot::DigestFields(StateSink& s) const {
    // Base fields first, then the fields this class adds, each by name.
    TaskEx::DigestFields(s);
    s.Add("velX", velX);
    s.Add("velY", velY);
    s.Add("scale", scale);
    s.Add("drawX", drawX);
    s.Add("drawY", drawY);
    s.Add("textureSlot", textureSlot);
}
