/*
 * Builds every scene archive and the plain pictures from a fixed table of names, sides and kinds.
 * For each table entry a square canvas gets a base picture: numbered tiles for atlases, a tinted
 * checker grid with the name for the rest. The name is then cut to its stem, and the canvas and
 * stem are handed to each themed painter in turn. Only after the last painter has run is the
 * canvas encoded as PNG and written scrambled under DATA/GDAT. The plain pictures get only the
 * base placeholder and are written unscrambled under their bare names.
 */
#include "SceneSheets.h"

#include <string>

#include "Boss1Sheets.h"
#include "Boss23Sheets.h"
#include "Boss4Sheets.h"
#include "Boss78Sheets.h"
#include "BossCSheets.h"
#include "Boss56Sheets.h"
#include "BossRiderSheets.h"
#include "BossSheets.h"
#include "Canvas.h"
#include "DataWriter.h"
#include "EndingSheets.h"
#include "EnemyXSheets.h"
#include "FleetTargetSheets.h"
#include "FinalStageSheets.h"
#include "FinalStageMaps.h"
#include "HangarSheets.h"
#include "MenuListSheets.h"
#include "OpeningFigureSheets.h"
#include "OpeningSheets.h"
#include "LaterStageSheets.h"
#include "LaterEnemyHSheets.h"
#include "LateBossSheets.h"
#include "PanelBoardSheets.h"
#include "SceneryEffectSheets.h"
#include "SheetPainter.h"
#include "ShipSheets.h"
#include "StageSelectSheets.h"
#include "StageSheets.h"
#include "StructureSheets.h"
#include "StructureTopSheets.h"
#include "TargetSheets.h"
#include "TitleSheets.h"
#include "WarningSheet.h"
#include "WallSheets.h"

namespace {

// Chooses the base picture in PaintSceneSheet. TileAtlas gives an 8 x 8 grid of 64 numbered tiles,
// and Placeholder gives a checker grid with the stem centred on it.
enum class SheetKind { Placeholder, TileAtlas };

// One row of the table. The name, with its extension, ends the written path. Cut to its stem, it
// is also the label, the tint source and the key handed to the painters.
struct SceneSheet {
    // Includes the extension, such as ".gdat", which Stem strips.
    const char* name;
    // Side of the square canvas in pixels. 1024 also doubles the placeholder cell to 64.
    int size;
    SheetKind kind;
};

// Every archive a scene loads (names as the loaders spell them, without the trailing blanks that
// some of them carry), at the side the loader asks for.
constexpr SceneSheet kSceneSheets[] = {
    {"a-bg0-1.gdat", 256, SheetKind::TileAtlas},         {"a-bg1-1.gdat", 256, SheetKind::TileAtlas},
    {"a-bg10-1.gdat", 512, SheetKind::Placeholder},      {"a-bg10-2.gdat", 512, SheetKind::Placeholder},
    {"a-bg10.gdat", 256, SheetKind::TileAtlas},          {"a-bg11-0.gdat", 256, SheetKind::TileAtlas},
    {"a-bg11-1.gdat", 256, SheetKind::Placeholder},      {"a-bg12-1.gdat", 512, SheetKind::Placeholder},
    {"a-bg12-1b.gdat", 512, SheetKind::Placeholder},     {"a-bg12-2.gdat", 512, SheetKind::Placeholder},
    {"a-bg12-3.gdat", 256, SheetKind::TileAtlas},        {"a-bg13-1.gdat", 256, SheetKind::TileAtlas},
    {"a-bg13-3.gdat", 512, SheetKind::Placeholder},      {"a-bg13-4.gdat", 512, SheetKind::Placeholder},
    {"a-bg13-5.gdat", 512, SheetKind::Placeholder},      {"a-bg13a.gdat", 512, SheetKind::Placeholder},
    {"a-bg13b.gdat", 512, SheetKind::Placeholder},       {"a-bg13c.gdat", 512, SheetKind::Placeholder},
    {"a-bg2-1.gdat", 256, SheetKind::TileAtlas},         {"a-bg3-1.gdat", 512, SheetKind::Placeholder},
    {"a-bg3-2.gdat", 256, SheetKind::TileAtlas},         {"a-bg4-1.gdat", 256, SheetKind::TileAtlas},
    {"a-bg4-2.gdat", 512, SheetKind::Placeholder},       {"a-bg5-1.gdat", 512, SheetKind::Placeholder},
    {"a-bg6-1.gdat", 256, SheetKind::TileAtlas},         {"a-bg6-1b.gdat", 512, SheetKind::Placeholder},
    {"a-bg6-1c.gdat", 512, SheetKind::Placeholder},      {"a-bg7-1.gdat", 256, SheetKind::TileAtlas},
    {"a-bg7a.gdat", 512, SheetKind::Placeholder},        {"a-bg7b.gdat", 512, SheetKind::Placeholder},
    {"a-bg7c.gdat", 512, SheetKind::Placeholder},        {"a-bg8-1.gdat", 256, SheetKind::TileAtlas},
    {"a-bg8-2.gdat", 1024, SheetKind::Placeholder},      {"a-bg9-1.gdat", 512, SheetKind::Placeholder},
    {"a-bg9-2.gdat", 256, SheetKind::TileAtlas},         {"a-bgall_1.gdat", 512, SheetKind::Placeholder},
    {"a-bgall_2.gdat", 512, SheetKind::Placeholder},     {"a-bg_ed1.gdat", 256, SheetKind::TileAtlas},
    {"a-bg_ed2.gdat", 512, SheetKind::Placeholder},      {"a-bil1.gdat", 512, SheetKind::Placeholder},
    {"a-bil2.gdat", 512, SheetKind::Placeholder},        {"a-bil3.gdat", 512, SheetKind::Placeholder},
    {"a-bil4.gdat", 512, SheetKind::Placeholder},        {"a-boss0.gdat", 512, SheetKind::Placeholder},
    {"a-boss1-2.gdat", 512, SheetKind::Placeholder},     {"a-boss1.gdat", 512, SheetKind::Placeholder},
    {"a-boss11-1.gdat", 512, SheetKind::Placeholder},    {"a-boss12-1.gdat", 512, SheetKind::Placeholder},
    {"a-boss12-2.gdat", 512, SheetKind::Placeholder},    {"a-boss13-1.gdat", 512, SheetKind::Placeholder},
    {"a-boss13-a1.gdat", 512, SheetKind::Placeholder},   {"a-boss2-1.gdat", 512, SheetKind::Placeholder},
    {"a-boss2-2.gdat", 512, SheetKind::Placeholder},     {"a-boss2-3.gdat", 512, SheetKind::Placeholder},
    {"a-boss3.gdat", 512, SheetKind::Placeholder},       {"a-boss4-1.gdat", 512, SheetKind::Placeholder},
    {"a-boss4-2.gdat", 512, SheetKind::Placeholder},     {"a-boss4-3.gdat", 512, SheetKind::Placeholder},
    {"a-boss4-4.gdat", 512, SheetKind::Placeholder},     {"a-boss5-1.gdat", 512, SheetKind::Placeholder},
    {"a-boss5-2.gdat", 512, SheetKind::Placeholder},     {"a-boss6-1.gdat", 512, SheetKind::Placeholder},
    {"a-boss6-2.gdat", 512, SheetKind::Placeholder},     {"a-boss6-3.gdat", 512, SheetKind::Placeholder},
    {"a-boss7-1.gdat", 512, SheetKind::Placeholder},     {"a-boss8-1.gdat", 512, SheetKind::Placeholder},
    {"a-boss8-2.gdat", 512, SheetKind::Placeholder},     {"a-boss8-3.gdat", 512, SheetKind::Placeholder},
    {"a-boss9-1.gdat", 512, SheetKind::Placeholder},     {"a-config1.gdat", 512, SheetKind::Placeholder},
    {"a-config_BG.gdat", 512, SheetKind::Placeholder},   {"a-ed00.gdat", 512, SheetKind::Placeholder},
    {"a-ed01.gdat", 512, SheetKind::Placeholder},        {"a-ed02.gdat", 512, SheetKind::Placeholder},
    {"a-ed03.gdat", 512, SheetKind::Placeholder},        {"a-ed04.gdat", 512, SheetKind::Placeholder},
    {"a-ed05.gdat", 512, SheetKind::Placeholder},        {"a-ed06.gdat", 512, SheetKind::Placeholder},
    {"a-ed06b.gdat", 512, SheetKind::Placeholder},       {"a-ed07b.gdat", 512, SheetKind::Placeholder},
    {"a-ed07c.gdat", 512, SheetKind::Placeholder},       {"a-ed07cb.gdat", 512, SheetKind::Placeholder},
    {"a-ed08-2.gdat", 512, SheetKind::Placeholder},      {"a-ed08-2b.gdat", 512, SheetKind::Placeholder},
    {"a-ed22.gdat", 1024, SheetKind::Placeholder},       {"a-ed22b.gdat", 1024, SheetKind::Placeholder},
    {"a-edarth.gdat", 1024, SheetKind::Placeholder},     {"a-edbh_02x.gdat", 512, SheetKind::Placeholder},
    {"a-edbh_04.gdat", 512, SheetKind::Placeholder},     {"a-ed_vuver.gdat", 512, SheetKind::Placeholder},
    {"a-enemy99.gdat", 512, SheetKind::Placeholder},     {"a-kumo1-s.gdat", 512, SheetKind::Placeholder},
    {"a-kumo1.gdat", 512, SheetKind::Placeholder},       {"a-kumo_a.gdat", 512, SheetKind::Placeholder},
    {"a-member_01.gdat", 512, SheetKind::Placeholder},   {"a-menu1.gdat", 512, SheetKind::Placeholder},
    {"a-menu2.gdat", 512, SheetKind::Placeholder},       {"a-menu3.gdat", 512, SheetKind::Placeholder},
    {"a-mother1.gdat", 512, SheetKind::Placeholder},     {"a-mother3.gdat", 512, SheetKind::Placeholder},
    {"a-op1.gdat", 512, SheetKind::Placeholder},         {"a-op11.gdat", 512, SheetKind::Placeholder},
    {"a-op2.gdat", 512, SheetKind::Placeholder},         {"a-Op3.gdat", 512, SheetKind::Placeholder},
    {"a-op4.gdat", 512, SheetKind::Placeholder},         {"a-op5-1.gdat", 512, SheetKind::Placeholder},
    {"a-op6.gdat", 512, SheetKind::Placeholder},         {"a-op7.gdat", 512, SheetKind::Placeholder},
    {"a-op8.gdat", 512, SheetKind::Placeholder},         {"a-parsonal.gdat", 512, SheetKind::Placeholder},
    {"a-player1b.gdat", 512, SheetKind::Placeholder},    {"a-replay_BG.gdat", 512, SheetKind::Placeholder},
    {"a-Seibi.gdat", 512, SheetKind::Placeholder},       {"a-sousa.gdat", 512, SheetKind::Placeholder},
    {"a-staff.gdat", 512, SheetKind::Placeholder},       {"a-stage0.gdat", 512, SheetKind::Placeholder},
    {"a-stage1.gdat", 512, SheetKind::Placeholder},      {"a-Stage10.gdat", 512, SheetKind::Placeholder},
    {"a-Stage11.gdat", 512, SheetKind::Placeholder},     {"a-Stage12.gdat", 512, SheetKind::Placeholder},
    {"a-stage13-2.gdat", 512, SheetKind::Placeholder},   {"a-stage13-3.gdat", 512, SheetKind::Placeholder},
    {"a-stage13.gdat", 512, SheetKind::Placeholder},     {"a-stage2.gdat", 512, SheetKind::Placeholder},
    {"a-Stage3.gdat", 512, SheetKind::Placeholder},      {"a-Stage4.gdat", 512, SheetKind::Placeholder},
    {"a-stage6.gdat", 512, SheetKind::Placeholder},      {"a-stage7.gdat", 512, SheetKind::Placeholder},
    {"a-Stage8.gdat", 512, SheetKind::Placeholder},      {"a-stage8_2.gdat", 512, SheetKind::Placeholder},
    {"a-Stage9.gdat", 512, SheetKind::Placeholder},      {"a-Stage9_2.gdat", 512, SheetKind::Placeholder},
    {"a-stageselect.gdat", 512, SheetKind::Placeholder}, {"a-tiko_1.gdat", 512, SheetKind::Placeholder},
    {"a-title_c2.gdat", 512, SheetKind::Placeholder},    {"a-vuver.gdat", 512, SheetKind::Placeholder},
    {"a-warning2.gdat", 512, SheetKind::Placeholder},
};

// The tint of a sheet follows from its name, so each sheet keeps its colour from run to run.
int TintOf(const std::string& name) {
    // Polynomial hash of the bytes, reduced modulo 997 at each step, so the result always lies in
    // 0..996. The unsigned char cast keeps bytes above 127 from going negative. Example for "ab":
    // (0*31+97)%997 = 97, then (97*31+98)%997 = 3105%997 = 114.
    int tint = 0;
    for (char ch : name) {
        tint = (tint * 31 + static_cast<unsigned char>(ch)) % 997;
    }
    return tint;
}

// Cuts at the last dot, so "a-bg10-1.gdat" gives "a-bg10-1" and "a-boss5-1.PNG" gives "a-boss5-1".
// A name with no dot makes rfind return npos, and substr then keeps the whole string.
std::string Stem(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

// Atlases get the full 0..996 tint, which PaintTileAtlas offsets per tile. Placeholders get the
// tint reduced to 0..59. The cell is chosen so that both common sides give a 16 x 16 checker:
// 512/32 = 16 and 1024/64 = 16.
Canvas PaintSceneSheet(const std::string& label, int size, SheetKind kind) {
    Canvas c(size, size);
    if (kind == SheetKind::TileAtlas) {
        PaintTileAtlas(c, label, TintOf(label));
    } else {
        PaintPlaceholder(c, label, TintOf(label) % 60, size >= 1024 ? 64 : 32);
    }
    return c;
}

} // namespace

// The painters run in this fixed order on one canvas, so a later painter draws over whatever an
// earlier one left in the same pixels. Reordering these calls can change the written sheets.
void WriteSceneSheets(DataWriter& out) {
    for (const SceneSheet& sheet : kSceneSheets) {
        Canvas c = PaintSceneSheet(Stem(sheet.name), sheet.size, sheet.kind);
        PaintSceneryEffectSheet(c, Stem(sheet.name));
        PaintShipSceneSheet(c, Stem(sheet.name));
        PaintBossSheet(c, Stem(sheet.name));
        PaintBoss1Sheet(c, Stem(sheet.name));
        PaintBoss23Sheet(c, Stem(sheet.name));
        PaintWreckCells(c, Stem(sheet.name));
        PaintStageSheet(c, Stem(sheet.name));
        PaintLaterStageSheet(c, Stem(sheet.name));
        PaintStageSelectSheet(c, Stem(sheet.name));
        PaintTitleSheet(c, Stem(sheet.name));
        PaintMenuListSheet(c, Stem(sheet.name));
        PaintStructureSheet(c, Stem(sheet.name));
        PaintWallSheet(c, Stem(sheet.name));
        PaintStructureTopSheet(c, Stem(sheet.name));
        PaintTargetSheet(c, Stem(sheet.name));
        PaintBoss4Sheet(c, Stem(sheet.name));
        PaintBoss78Sheet(c, Stem(sheet.name));
        PaintBoss56Sheet(c, Stem(sheet.name));
        PaintOpeningSheet(c, Stem(sheet.name));
        PaintOpeningFigureSheet(c, Stem(sheet.name));
        PaintLaterEnemyHSheet(c, Stem(sheet.name));
        PaintEnemyXSheet(c, Stem(sheet.name));
        PaintFleetTargetSheet(c, Stem(sheet.name));
        PaintHangarSheet(c, Stem(sheet.name));
        PaintFinalStageSheet(c, Stem(sheet.name));
        PaintFinalStageAtlas(c, Stem(sheet.name));
        PaintBossRiderSheet(c, Stem(sheet.name));
        PaintBossCSheet(c, Stem(sheet.name));
        PaintEndingSheet(c, Stem(sheet.name));
        PaintLateBossSheet(c, Stem(sheet.name));
        PaintWarningSceneSheet(c, Stem(sheet.name));
        // The path uses the full table name with its extension, while every painter above received
        // only the stem.
        out.Scrambled(std::string("DATA/GDAT/") + sheet.name, PngBytes(c));
    }
}

// The two cases differ in which painters run. Only the base placeholder is drawn here, so
// "a-bg13-3.png" shows the checker grid. The scene archive with the same stem, "a-bg13-3.gdat", is
// also drawn over by the scenery painter. Both share the same tint, because both hash the same
// stem.
void WritePlainPictures(DataWriter& out) {
    // The final stage's section backgrounds and a boss picture, as plain PNG files.
    for (const char* name : {"a-boss5-1.PNG", "a-bg13-3.png", "a-bg13-4.png", "a-bg13-5.png"}) {
        // Every picture is 512 square, whatever its name, and the canvas is const because nothing
        // draws on it after the placeholder.
        const Canvas c = PaintSceneSheet(Stem(name), 512, SheetKind::Placeholder);
        out.Plain(name, PngBytes(c));
    }
}
