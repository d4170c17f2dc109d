// The ship task: construction by kind, the per-frame dispatch, the draw and the hand-back of the
// loadout to the stage select.
#include "Player.h"

#include <algorithm>

#include "core/Random.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"
#include "effects/EntryPool.h"
#include "frontend/StageSelect.h"
#include "option.h"
#include "platform/Platform.h"

namespace {

// Texture slot for every sprite this file draws: the ship, its shadow, flame, thruster, aura and
// shield bubble.
constexpr int32_t kShipSlot = 0;
// Side of one square cell in the ship sheet. SetCellRow uses frame × 32 as the left edge, so frame
// 4 (level flight) starts at x 128.
constexpr float kCell = 32.0f;
// A ship built while stageId equals this starts in the protected state; see the constructor.
constexpr int32_t kFinalStage = 13;
constexpr float kPodPriority = 0.671f;
constexpr int32_t kPodKind = 77;
// Loadout indices read in this file. They equal the equipment codes, because the loadout is
// indexed by code.
constexpr int kOptionWord = 6, kSmartGunWord = 5, kAutoGetWord = 12, kShieldUpWord = 15, kBombUpWord = 16;

// A BOMB_UP or SHIELD_UP word as the starting level + 1 (-1 is the top level, 3).
int32_t GaugeLevel(int32_t word) {
    // For example, word 0 gives 1, word 2 gives 3, and -1 gives 4. With no SHIELD_UP the shield
    // starts at 64 × 1 = 64; at the top level it starts at 256.
    return word == -1 ? 4 : word + 1;
}

} // namespace

// The order of steps matters. The loadout is copied first; the gauge levels come from it;
// SetUpKind then uses bombLevel for hp; the final-stage override follows; EquipFromLoadout runs
// last because it needs the partner tasks and the screen position.
Player::Player(float x, float y, float speed_, int32_t kind_, int32_t weaponCode, const int32_t* loadout_,
               int32_t energyPar_) {
    (void)weaponCode; // every caller passes the default gun; the loadout decides
    // Every kind starts with its world position at the camera and its screen position at the view
    // anchor. SetUpKind moves the screen position only for the opening and the garage.
    worldX = cameraX;
    worldY = cameraY;
    screenX = viewAnchorX;
    screenY = viewAnchorY;
    kind = kind_;
    groupId = TaskGroup::Player;
    hitHalfW = 6.0f;
    hitHalfH = 6.0f;
    speed = speed_;
    energyPar = energyPar_;
    energy = energyMax = 256.0f;
    subState = 8;
    counter = counter2 = 0;
    fireCooldown = 0;
    rollTimer = 0;
    tapState = -1;
    rollFrameTimer = 0;
    rollStart = -1;
    carrierLinked = -1;
    priorityRequest = 2;
    alarmPulse = 255;
    blinkCounter = 0;
    trailIndex = 0;
    launchTimer = 0;
    protectTimer = 0;
    chimeTimer = -1;
    protectActive = -1;
    shieldWorking = 1;
    missileBannerShown = -1;
    resupplyBanners = 0;
    shadowMode = 0;
    shadowScale = 1.0f;
    shadowOffsetX = shadowOffsetY = 0.0f;
    scale = 1.0f;
    climbImpulse = 0.0f;
    auraColour = -1;
    bombKeyLatch = -1;
    hitThisFrame = -1;
    flameFlicker = 0;
    flameMode = 1;
    mainWeapon = kDefaultGun;
    // 65 is the default gun's interval, the same value ApplyEquipment and ResetEquipmentOnLoss
    // restore.
    fireInterval = 65;

    // The opening always gets an all-zero loadout, and so does a null loadout_. Every later lookup
    // then reads "not owned".
    for (int i = 0; i < kLoadoutWords; ++i) {
        loadout[i] = (kind_ != PlayerKind::Opening && loadout_ != nullptr) ? loadout_[i] : 0;
    }
    autoGetRadius = 16.0f;
    autoGetActive = -1;
    // The pick-up radius is 16 + 64 × level, so level 2 gives 144. The top word (-1) gives 464,
    // which equals 16 + 64 × 7 for AutoGet's top level of 7.
    if (loadout[kAutoGetWord] != 0) {
        autoGetRadius =
            loadout[kAutoGetWord] == -1 ? 464.0f : 16.0f + 64.0f * static_cast<float>(loadout[kAutoGetWord]);
        autoGetActive = 1;
    }
    // This must come before SetUpKind, which sets hp to 64 × bombLevel.
    bombLevel = GaugeLevel(loadout[kBombUpWord]);
    shieldRate = GaugeLevel(loadout[kShieldUpWord]);
    // Shield and its maximum start equal. For example, SHIELD_UP level 1 gives rate 2 and 128
    // points.
    shield = shieldMax = 64.0f * static_cast<float>(shieldRate);

    SetUpKind(x, y);
    // On the final stage the ship starts Protected. TakeDamage ignores damage below kOverwhelming
    // in that state. With protectTimer at 30, DrawBubble draws nothing until a hit resets the
    // timer. The value 81 asks KeyGet to re-sort the ship.
    if (stageId == kFinalStage) {
        scale = 1.0f;
        priorityRequest = 81;
        protectActive = 1;
        protectTimer = 30;
        state = PlayerState::Protected;
        counter = 0;
    }
    // Frame 4 is the level cell, the one RunBankFrame returns for bank 0.
    frame = 4;
    // A top-level SMART GUN replaces the default gun here. EquipFromLoadout may replace it again
    // if a special weapon (codes 0-4) is owned.
    if (loadout[kSmartGunWord] == -1) {
        mainWeapon = 5;
        fireInterval = 80;
    }
    // This runs after SetUpKind, so the pods it creates start at the ship's final screen position.
    EquipFromLoadout();
}

Player::Player(int32_t kind_, const int32_t loadout_[kLoadoutWords])
    : Player(512.0f, 428.0f, 4.0f, kind_, kDefaultGun, loadout_, 16080) {}

// The opening returns early, so only the other kinds get hp and maxHp from bombLevel at the end.
void Player::SetUpKind(float x, float y) {
    switch (kind) {
    case PlayerKind::Opening:
        state = PlayerState::Destroyed; // hidden until the opening scene starts it
        scale = 2.5f;
        screenX = x;
        screenY = y;
        // Only the opening sets these flight values; every other kind keeps speed_ and a
        // climbImpulse of 0.
        climbImpulse = 500.0f;
        speed = 10.0f;
        return;
    case PlayerKind::Garage:
        state = PlayerState::Flying;
        scale = 1.0f;
        screenX = 256.0f;
        screenY = 590.0f;
        srcLeft = 128.0f;
        srcTop = 0.0f;
        srcRight = 160.0f;
        srcBottom = 32.0f;
        break;
    case PlayerKind::Run:
    case PlayerKind::Attract:
        state = PlayerState::Launch;
        scale = 0.75f;
        break;
    default:
        // Reported, then built as a run ship so that the task never stands half-made until the
        // program ends.
        if (platform::System* system = platform::Current().system) {
            system->ShowMessage("確認", "要確認！！player");
        }
        runState = kRunFatal;
        kind = PlayerKind::Run;
        state = PlayerState::Launch;
        scale = 0.75f;
        break;
    }
    // For example, with no BOMB_UP hp is 64 × 1 = 64; at the top level it is 64 × 4 = 256.
    hp = maxHp = 64.0f * static_cast<float>(bombLevel);
}

void Player::EquipFromLoadout() {
    // The lowest owned special weapon wins, because of the break. If words 1 and 3 are both 1,
    // LASER (code 1) becomes the main weapon.
    for (int32_t code = 0; code <= 4; ++code) {
        if (loadout[code] == 1) {
            ApplyEquipment(0, code);
            break;
        }
    }
    // The Option word -1 (top) means 5 pods and 99 (locked) means none; other values are clamped
    // to 0..5. A word of 3 creates pods with indices 0, 1 and 2.
    int32_t pods = loadout[kOptionWord];
    if (pods == -1) {
        pods = 5;
    } else if (pods == 99) {
        pods = 0;
    }
    pods = std::clamp(pods, 0, 5);
    for (int32_t i = 0; i < pods; ++i) {
        CreateTask<option>(kPodPriority, i, kPodKind, screenX, screenY);
    }
    // Every trail entry is set to the current camera position, so no stale positions remain from
    // before this ship existed.
    ResetTrail();
    // Except in the attract run, mode 87 raises each level item to at least the level its grade
    // total allows. Codes 11, 12, 13, 15 and 16 come first and Missile (10) comes last.
    if (kind != PlayerKind::Attract) {
        const int32_t raised[6] = {11, 12, 13, 15, 16, 10};
        for (int32_t code : raised) {
            ApplyEquipment(87, code);
        }
    }
}

Player::~Player() {
    // Only the first StageSelect task receives the loadout. If there is none, the ship's loadout
    // is dropped with it.
    if (auto* select = static_cast<StageSelect*>(FindTaskByGroup(TaskGroup::StageSelect, 0))) {
        for (int i = 0; i < kLoadoutWords; ++i) {
            select->loadout[i] = loadout[i];
        }
    }
}

void Player::ResetTrail() {
    for (int i = 0; i < kTrailLength; ++i) {
        trailX[i] = cameraX;
        trailY[i] = cameraY;
    }
}

// For example, frame 5 with top 0 gives the rectangle (160, 0)–(192, 32).
void Player::SetCellRow(float top) {
    srcLeft = kCell * static_cast<float>(frame);
    srcTop = top;
    srcRight = srcLeft + kCell;
    srcBottom = top + kCell;
}

void Player::Update() {
    // The garage preview is static, so it runs no per-frame logic and its flame never flickers.
    if (kind == PlayerKind::Garage) {
        return;
    }
    // Clearing the flag here makes the red tint last one drawn frame after an absorbed hit. It
    // also lets TakeDamage accept a hit again.
    if (hitThisFrame == 1) {
        hitThisFrame = -1;
    }
    // The flicker row changes every frame for every moving kind, before the dispatch to its
    // flight.
    flameFlicker = GameRand() % 4;
    if (kind == PlayerKind::Opening) {
        UpdateOpeningFlight();
        return;
    }
    if (kind == PlayerKind::Ending) {
        UpdateEndingFlight();
        return;
    }
    UpdateRun();
}

// The result is a cell from 0 to 8. For example, bank 8 gives steps (8 + 5) / 6 = 2, so frame 6;
// bank -30 gives 5 steps, clamped to 4, so frame 0.
int32_t Player::RunBankFrame(int32_t bank) {
    if (bank == 0) {
        return 4;
    }
    const int32_t steps = (std::abs(bank) + 5) / 6; // 1..6 -> 1, 7..12 -> 2, ...
    const int32_t step = std::min(steps, 4);
    return bank > 0 ? 4 + step : 4 - step;
}

// Outside ±240 the current frame is kept. Otherwise the step is ceil(|bank| / 60), from 1 to 4.
// For example, bank 61 gives step 2 and frame 6; bank -240 gives frame 0.
int32_t Player::WideBankFrame(int32_t bank, int32_t current) {
    if (bank > 240 || bank < -240) {
        return current;
    }
    if (bank == 0) {
        return 4;
    }
    const int32_t step = (std::abs(bank) + 59) / 60;
    return bank > 0 ? 4 + step : 4 - step;
}

// Each call moves counter one step toward 0 and re-picks the cell in row 0. A counter of 3 returns
// -1 twice and then 1 on the third call.
int32_t Player::UpdateBankFrame() {
    if (counter > 0) {
        counter -= 1;
    } else if (counter < 0) {
        counter += 1;
    }
    frame = WideBankFrame(counter, frame);
    SetCellRow(0.0f);
    return counter == 0 ? 1 : -1;
}

uint32_t Player::ShipColour() const {
    // A hit's pure red takes precedence over the shield-down pulse. While the shield is down,
    // green and blue follow alarmPulse, so the ship shades from white toward red as the pulse
    // falls.
    if (hitThisFrame == 1) {
        return EntryPool::Argb(alpha, 255, 0, 0);
    }
    if (shieldWorking == -1) {
        return EntryPool::Argb(alpha, 255, alarmPulse, alarmPulse);
    }
    return EntryPool::Argb(alpha, 255, 255, 255);
}

void Player::Draw(platform::Sprite* sprite) {
    // Destroyed hides everything, including an opening ship not yet started. The layers go back to
    // front: shadow, flame, hull, thruster, aura, bubble.
    if (state == PlayerState::Destroyed) {
        return;
    }
    DrawShadow(sprite);
    DrawFlame(sprite);
    EntryPool::SpriteDraw d;
    d.textureSlot = kShipSlot;
    d.left = srcLeft;
    d.top = srcTop;
    d.right = srcRight;
    d.bottom = srcBottom;
    // A pivot at 16, 16 is the middle of the 32-pixel cell, so the ship turns about its centre.
    d.centerX = d.centerY = 16.0f;
    d.x = screenX;
    d.y = screenY;
    d.scaleX = d.scaleY = scale;
    d.rotation = angle;
    d.color = ShipColour();
    EntryPool::DrawSprite(sprite, d);
    DrawThruster(sprite);
    DrawAura(sprite);
    DrawBubble(sprite);
}

void Player::DrawShadow(platform::Sprite* sprite) const {
    // Both a non-zero mode and a non-zero scale are needed for a shadow to be drawn.
    if (shadowMode == 0 || shadowScale == 0.0f) {
        return;
    }
    EntryPool::SpriteDraw d;
    d.textureSlot = kShipSlot;
    d.left = srcLeft;
    d.top = srcTop;
    d.right = srcRight;
    d.bottom = srcBottom;
    d.centerX = d.centerY = 16.0f;
    d.x = screenX + shadowOffsetX;
    d.y = screenY + shadowOffsetY;
    d.scaleX = d.scaleY = shadowScale;
    d.rotation = angle;
    d.color = EntryPool::Argb(80, 0, 0, 0);
    EntryPool::DrawSprite(sprite, d);
}

void Player::DrawFlame(platform::Sprite* sprite) const {
    // Game phase 8 hides the flame, and so does any mode but 1, such as the ending's 505, which
    // gets the thruster instead.
    if (gamePhase == 8 || flameMode != 1) {
        return;
    }
    // Frame 4 uses flame cell 2. Diving or climbing (9999 or 8888) moves five cells along, to 7.
    // Climb-out (9876) uses the frame itself as the cell and is not stretched.
    int32_t cell = frame / 2;
    // The flame stretches with forward speed and is never shorter than 1. For example,
    // forwardSpeed 6 at scale 0.75 gives 6 / 3 + 0.75 = 2.75.
    float scaleY = std::max(1.0f, forwardSpeed / 3.0f + scale);
    if (rollTimer == 9999 || rollTimer == 8888) {
        cell += 5;
    } else if (rollTimer == 9876) {
        cell = frame;
        scaleY = scale;
    }
    EntryPool::SpriteDraw d;
    d.textureSlot = kShipSlot;
    d.left = 24.0f * static_cast<float>(cell);
    d.right = d.left + 24.0f;
    // The four flicker rows are 16 pixels apart, with tops at 33, 49, 65 and 81.
    d.top = 33.0f + 16.0f * static_cast<float>(flameFlicker);
    d.bottom = 48.0f + 16.0f * static_cast<float>(flameFlicker);
    d.centerX = 12.0f;
    d.centerY = 0.0f;
    d.x = screenX;
    d.y = screenY;
    d.offsetY = 8.0f * scale; // top edge below the ship's centre, turned with the ship
    d.scaleX = scale;
    d.scaleY = scaleY;
    d.rotation = angle;
    d.color = EntryPool::Argb(128, 255, 255, 255);
    EntryPool::DrawSprite(sprite, d);
}

void Player::DrawThruster(platform::Sprite* sprite) const {
    if (flameMode != 505) {
        return;
    }
    EntryPool::SpriteDraw d;
    d.textureSlot = kShipSlot;
    // flameFlicker picks cells 8 to 11 of the row at y 192.
    d.left = kCell * static_cast<float>(flameFlicker + 8);
    d.right = kCell * static_cast<float>(flameFlicker + 9);
    d.top = 192.0f;
    d.bottom = 224.0f;
    d.centerX = d.centerY = 16.0f;
    d.x = screenX;
    d.y = screenY;
    // The offset shrinks as the bank frame rises; frame 4 places the thruster 4 × scale below the
    // centre.
    d.offsetY = static_cast<float>(8 - frame) * scale;
    d.scaleX = d.scaleY = scale;
    d.rotation = angle;
    d.color = EntryPool::Argb(128, 255, 255, 255);
    EntryPool::DrawSprite(sprite, d);
}

void Player::DrawAura(platform::Sprite* sprite) const {
    if (auraColour == -1) {
        return;
    }
    // While paused the aura holds alpha 128 and no GameRand call is made. Otherwise an even draw
    // gives 128 and an odd one 255.
    int32_t a = 128;
    if (runState != kRunPaused) {
        const int32_t r = GameRand();
        a = r % 2 == 0 ? 128 : 255;
    }
    EntryPool::SpriteDraw d;
    d.textureSlot = kShipSlot;
    d.left = 448.0f;
    d.top = 0.0f;
    d.right = 512.0f;
    d.bottom = 32.0f;
    d.centerX = d.centerY = 16.0f;
    d.x = screenX;
    d.y = screenY;
    d.scaleX = d.scaleY = scale;
    d.rotation = angle;
    if (auraColour == 1) {
        d.color = EntryPool::Argb(a, 255, 32, 0);
    } else if (auraColour == 2) {
        d.color = EntryPool::Argb(a, 212, 212, 0);
    } else {
        d.color = EntryPool::Argb(a, 0, 255, 255);
    }
    EntryPool::DrawSprite(sprite, d);
}

void Player::DrawBubble(platform::Sprite* sprite) const {
    // The bubble shows only for protectTimer 0 to 29 after a hit. Its alpha falls as (30 − t) × 3,
    // from 90 to 3, and its scale grows by t / 120.
    if (protectActive != 1 || protectTimer >= 30) {
        return;
    }
    // Above half shield the bubble is green, with red rising as the shield falls (ratio 0.75 gives
    // red 128). Between a quarter and a half it is red with green rising (0.375 gives green 128).
    // At a quarter or below it is pure red. A zero maximum counts as empty.
    const float r = shieldMax != 0.0f ? shield / shieldMax : 0.0f;
    float red = 255.0f, green = 0.0f;
    if (r > 0.5f) {
        red = (1.0f - r) * 512.0f;
        green = 255.0f;
    } else if (r > 0.25f) {
        green = (r - 0.25f) * 1024.0f;
    }
    const int32_t R = static_cast<int32_t>(std::clamp(red, 0.0f, 255.0f));
    const int32_t G = static_cast<int32_t>(std::clamp(green, 0.0f, 255.0f));
    EntryPool::SpriteDraw d;
    d.textureSlot = kShipSlot;
    d.left = 96.0f;
    d.top = 280.0f;
    d.right = 128.0f;
    d.bottom = 320.0f;
    d.centerX = 16.0f;
    d.centerY = 18.0f;
    d.x = screenX;
    d.y = screenY;
    d.scaleX = d.scaleY = static_cast<float>(protectTimer) / 120.0f + scale;
    d.rotation = angle;
    d.color = EntryPool::Argb((30 - protectTimer) * 3, R, G, 0);
    EntryPool::DrawSprite(sprite, d);
}

void Player::DigestFields(StateSink& s) const {
    // Base-class fields come first, then each Player field under its own name. A new field that is
    // not added here stays out of the digest.
    TaskEx::DigestFields(s);
    s.Add("fireCooldown", fireCooldown);
    s.Add("mainWeapon", mainWeapon);
    s.Add("rollTimer", rollTimer);
    s.Add("tapState", tapState);
    s.Add("rollFrameTimer", rollFrameTimer);
    s.Add("rollStart", rollStart);
    s.Add("carrierLinked", carrierLinked);
    s.Add("fireInterval", fireInterval);
    s.Add("priorityRequest", priorityRequest);
    s.Add("alarmPulse", alarmPulse);
    s.Add("blinkCounter", blinkCounter);
    s.Add("trailIndex", trailIndex);
    s.Add("launchTimer", launchTimer);
    s.Add("shield", shield);
    s.Add("shieldMax", shieldMax);
    s.Add("shieldRate", shieldRate);
    s.Add("protectTimer", protectTimer);
    s.Add("chimeTimer", chimeTimer);
    s.Add("protectActive", protectActive);
    s.Add("shieldWorking", shieldWorking);
    s.Add("missileBannerShown", missileBannerShown);
    s.Add("resupplyBanners", resupplyBanners);
    s.Add("shadowMode", shadowMode);
    s.Add("shadowScale", shadowScale);
    s.Add("shadowOffsetX", shadowOffsetX);
    s.Add("shadowOffsetY", shadowOffsetY);
    s.Add("scale", scale);
    s.Add("climbImpulse", climbImpulse);
    s.Add("auraColour", auraColour);
    s.Add("autoGetActive", autoGetActive);
    s.Add("autoGetRadius", autoGetRadius);
    s.Add("loadout", loadout);
    s.Add("energy", energy);
    s.Add("energyPar", energyPar);
    s.Add("energyMax", energyMax);
    s.Add("trailX", trailX);
    s.Add("trailY", trailY);
    s.Add("bombLevel", bombLevel);
    s.Add("bombKeyLatch", bombKeyLatch);
    s.Add("hitThisFrame", hitThisFrame);
    s.Add("flameFlicker", flameFlicker);
    s.Add("flameMode", flameMode);
}
