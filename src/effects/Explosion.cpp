/*
 * Runs one explosion task through its life. The constructor places the explosion and picks its
 * start cell. Each Update drifts it by a damped velocity, places it again and steps the cell
 * animation. At set cells a small explosion may replace itself with a smaller copy, leave entries
 * in the effect pools or delete itself. Nothing happens while the player task is missing or in its
 * hold state, and Draw shows either three stacked 64 px cells or one 128 px cell.
 */
#include "Explosion.h"

#include "core/StateSink.h"

#include <cmath>

#include "Efect1.h"
#include "Efect2.h"
#include "Efect3.h"
#include "EntryPool.h"
#include "core/Random.h"
#include "core/TaskArena.h"
#include "core/globals.h"

namespace {

// Velocity divisor per frame of the kinds that drift; 0 = stays where it was made.
float DampingOf(int32_t kind) {
    // Velocity is divided by this each frame; a divisor of 1.2 takes a velocity of 6 to 5 after
    // one frame.
    switch (kind) {
    case 0:
    case 8:
        return 1.2f;
    case 3:
    case 5:
        return 1.02f;
    case 4:
    case 9:
        return 1.04f;
    default:
        return 0.0f;
    }
}

constexpr int32_t kPlayerHoldState = 7;

} // namespace

Explosion::Explosion(int32_t explosionKind, float x, float y, float sx, float sy, float vx, float vy) {
    kind = explosionKind;
    groupId = TaskGroup::Explosion;
    worldX = x;
    worldY = y;
    velocityX = vx;
    velocityY = vy;
    scaleX = sx;
    scaleY = sy;
    depthFactor = 0.0f;
    alpha = 255;
    angle = EntryPool::WholeRadian();
    // Small kinds start on row 0 or 1 at random. Large kinds always start on row 1 and run through
    // rows 1 to 3.
    cellRow = kind <= 9 ? static_cast<uint8_t>(GameRand() % 2) : 1;
    cellColumn = 0;
    frameTimer = 0;
    if (IsDeep()) {
        scaleY = scaleX;
        depthFactor = sy;
    }
    // Place also sets the first draw point, so the explosion is positioned before its first
    // Update.
    if (Place() < 160.0f) {
        alpha = 128; // close to the camera: the under-layers are fainter
    }
}

float Explosion::Place() {
    EntryPool::WrapToCamera(worldX, worldY);
    const float dx = worldX - cameraX;
    const float dy = worldY - cameraY;
    float d = std::sqrt(dx * dx + dy * dy);
    // The returned distance is scaled by the same depth as the projection, so the constructor's
    // 160 test is a distance from the view anchor on screen.
    const float depth = IsDeep() ? depthFactor : 1.0f;
    d *= depth;
    EntryPool::Project(worldX, worldY, depth, screenX, screenY);
    drawX = screenX;
    drawY = screenY;
    return d;
}

void Explosion::Update() {
    const TaskEx* player = FindTaskByGroup(TaskGroup::Player, 0);
    // While the player is missing or in state 7, nothing moves or ages, and the projection is not
    // refreshed either.
    if (player == nullptr || player->state == kPlayerHoldState) {
        return;
    }
    const float damping = DampingOf(kind);
    // Kinds without damping keep their world point but are still wrapped and projected against the
    // moving camera.
    if (damping > 0.0f) {
        worldX += velocityX;
        worldY += velocityY;
        velocityX /= damping;
        velocityY /= damping;
    }
    Place();

    if (kind >= 10) {
        // Adding 16 a frame against 40 advances one cell every third frame. Four columns on each
        // of rows 1 to 3 give 12 cells, and the task deletes itself when the row reaches 4.
        frameTimer += 16;
        if (frameTimer < 40) {
            return;
        }
        frameTimer = 0;
        if (++cellColumn > 3) {
            cellColumn = 0;
            if (++cellRow >= 4) {
                DeleteTask(this);
            }
        }
        return;
    }
    AdvanceSmall();
}

bool Explosion::AdvanceSmall() {
    // The threshold of 50 advances the column every fourth frame (16, 32, 48, 64). Column 2 may
    // split, column 4 leaves leftovers and column 8 ends the explosion.
    frameTimer += 16;
    if (frameTimer < 50) {
        return false;
    }
    frameTimer = 0;
    cellColumn += 1;
    if (cellColumn == 2) {
        float cut = 0.0f;
        // Each child splits again while its scale stays above the limit. Example: kind 3 at scaleX
        // 0.5 splits to 0.4, then 0.3, then 0.2, and the 0.2 explosion runs its full animation.
        if (kind == 3 && scaleX > 0.25f) {
            cut = 0.1f;
        } else if ((kind == 4 || kind == 9) && scaleX > 0.4f) {
            cut = 0.25f;
        }
        if (cut > 0.0f) {
            // The child is built from the fields before this task's block is given back.
            const float childSecond = kind == 9 ? depthFactor : scaleY - cut;
            // Kind 9 passes its depth factor on as the sixth argument, so the child stays on the
            // same layer; other kinds shrink scaleY by the same cut. The child restarts at column
            // 0 with a new random angle and row.
            CreateTask<Explosion>(priority + 0.001f, kind, worldX, worldY, scaleX - cut, childSecond,
                                  velocityX, velocityY);
            DeleteTask(this);
            return true;
        }
    } else if (cellColumn == 4) {
        LeaveLeftovers();
    } else if (cellColumn == 8) {
        if (kind == 5) {
            Efect1* effects = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
            if (effects != nullptr) {
                effects->AddEntry(7, worldX, worldY, 1.0f, 0.0f, 1.0f, -1, 0);
            }
        }
        DeleteTask(this);
        return true;
    }
    return false;
}

void Explosion::LeaveLeftovers() {
    Efect1* effects = static_cast<Efect1*>(FindTaskByGroup(TaskGroup::Efect1, 0));
    // Kind 1 leaves a spark on stage 9, leaves a mark on stage 13 only where HitTestEffect returns
    // 1, and otherwise adds a kind 0 entry to Efect1. Kinds 5 and 6 add Efect1 entries, and the
    // other kinds leave nothing.
    switch (kind) {
    case 1:
        if (stageId == 9) {
            Efect2* sparks = static_cast<Efect2*>(FindTaskByGroup(TaskGroup::Efect2, 0));
            if (sparks != nullptr) {
                sparks->AddEntry(15, worldX, worldY, scaleX - 0.125f, scaleY - 0.125f, angle, 1.0f, 0);
            }
        } else if (stageId == 13) {
            Efect3* marks = static_cast<Efect3*>(FindTaskByGroup(TaskGroup::Efect3, 0));
            if (marks != nullptr && marks->HitTestEffect(worldX, worldY, 8.0f, -1) == 1) {
                marks->AddEntry(60, worldX, worldY, scaleX - 0.325f, angle);
            }
        } else if (effects != nullptr) {
            effects->AddEntry(0, worldX, worldY, scaleX - 0.125f, angle, 1.0f, -1, 0);
        }
        break;
    case 5:
        if (effects != nullptr) {
            effects->AddEntry(7, worldX, worldY, 1.0f, 0.0f, 1.0f, -1, 0);
        }
        break;
    case 6:
        if (effects != nullptr) {
            effects->AddEntry(0, worldX, worldY, scaleY - 1.25f, 0.0f, 1.0f, -1, 0);
        }
        break;
    default:
        break;
    }
}

void Explosion::Draw(platform::Sprite* sprite) {
    EntryPool::SpriteDraw d;
    d.x = drawX;
    d.y = drawY;
    d.scaleX = scaleX;
    d.scaleY = scaleY;
    const float col = static_cast<float>(cellColumn);
    if (kind >= 10) {
        const float row = static_cast<float>(cellRow);
        d.textureSlot = 18;
        d.left = 128.0f * col;
        d.top = 128.0f * row;
        d.right = d.left + 128.0f;
        d.bottom = d.top + 128.0f;
        d.centerX = d.centerY = 64.0f;
        d.rotation = angle;
        d.color = 0xC0FFFFFFu;
        EntryPool::DrawSprite(sprite, d);
        return;
    }
    d.textureSlot = 4;
    d.left = 64.0f * col;
    d.right = d.left + 64.0f;
    d.centerX = d.centerY = 32.0f;
    // Layers are drawn back to front: row 6 + cellRow at alpha, row 5 at alpha - 64, then row
    // cellRow fully opaque and also turned with the view. With alpha 128 the middle layer is 64.
    const int32_t rows[3] = {6 + cellRow, 5, cellRow};
    const uint32_t colors[3] = {EntryPool::Argb(alpha, 255, 255, 255),
                                EntryPool::Argb(alpha - 64, 255, 255, 255), 0xFFFFFFFFu};
    for (int layer = 0; layer < 3; ++layer) {
        d.top = 64.0f * static_cast<float>(rows[layer]);
        d.bottom = d.top + 64.0f;
        d.rotation = layer == 2 ? angle + viewAngle : angle;
        d.color = colors[layer];
        EntryPool::DrawSprite(sprite, d);
    }
}

void Explosion::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("cellColumn", cellColumn), s.Add("cellRow", cellRow), s.Add("frameTimer", frameTimer);
    s.Add("velocityX", velocityX), s.Add("velocityY", velocityY);
    s.Add("drawX", drawX), s.Add("drawY", drawY);
    s.Add("scaleX", scaleX), s.Add("scaleY", scaleY), s.Add("depthFactor", depthFactor);
}
