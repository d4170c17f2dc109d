#include "MenuListSheets.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kShadow = 0xFF101010u;
constexpr uint32_t kGold = 0xFFFFC828u;
constexpr uint32_t kSky = 0xFF80C8FFu;

void CentredText(Canvas& c, int x0, int y0, int x1, int y1, const std::string& text, uint32_t colour, int s) {
    const int x = x0 + (x1 - x0 - Canvas::TextWidth(text, s)) / 2;
    const int y = y0 + (y1 - y0 - 7 * s) / 2;
    c.Text(x + 1, y + 1, text, kShadow, s, s);
    c.Text(x, y, text, colour, s, s);
}

void LeftText(Canvas& c, int x, int y0, int y1, const std::string& text, uint32_t colour, int s) {
    const int y = y0 + (y1 - y0 - 7 * s) / 2;
    c.Text(x + 1, y + 1, text, kShadow, s, s);
    c.Text(x, y, text, colour, s, s);
}

// A full-sheet backdrop: a dark gradient, a grid and the screen's name, so a stray draw of it shows.
void PaintBackdrop(Canvas& c, const std::string& name, uint32_t top, uint32_t bottom) {
    for (int y = 0; y < 512; ++y) {
        c.Fill(0, y, 512, y + 1, Mix(top, bottom, static_cast<float>(y) / 511.0f));
    }
    for (int k = 0; k <= 512; k += 64) {
        c.FillBlend(k, 0, k + 1, 512, 0x40FFFFFFu);
        c.FillBlend(0, k, 512, k + 1, 0x40FFFFFFu);
    }
    CentredText(c, 0, 216, 512, 296, name, kSky, 5);
}

// ---- "a-config1": help strips for the cursor row, banners and the cursor marker ----

struct HelpStrip {
    int top;
    const char* text;
    uint32_t colour;
};
constexpr HelpStrip kHelpStrips[] = {
    {.top = 0, .text = "LOCK-ON MODE", .colour = kGold},
    {.top = 32, .text = "ASSIGN: PRESS A KEY OR BUTTON", .colour = kWhite},
    {.top = 64, .text = "MAIN WEAPON: PRESS A KEY OR BUTTON", .colour = kWhite},
    {.top = 96, .text = "SUB WEAPON: PRESS A KEY OR BUTTON", .colour = kWhite},
    {.top = 128, .text = "PAUSE: PRESS A KEY OR BUTTON", .colour = kWhite},
    {.top = 160, .text = "DEFAULT: THE FIRST KEYS AGAIN", .colour = kWhite},
    {.top = 192, .text = "RETURN: BACK TO THE TITLE", .colour = kWhite},
    {.top = 384, .text = "LOCK-ON CANCEL", .colour = kGold},
    {.top = 416, .text = "THE OTHER ROW TAKES THE OLD ONE", .colour = kWhite},
};

// The screen lays a row's second strip 20 pixels below its first, over the first one's last 12
// rows: a strip keeps its plate and words to its top 20 rows, the plate as wide as the words.
constexpr int kHelpLineRows = 20;

void PaintHelpStrip(Canvas& c, const HelpStrip& strip) {
    constexpr int kScale = 2;
    c.Fill(2, strip.top + 2, Canvas::TextWidth(strip.text, kScale) + 14, strip.top + kHelpLineRows - 2,
           0xC0182840u);
    LeftText(c, 8, strip.top, strip.top + kHelpLineRows, strip.text, strip.colour, kScale);
}

void PaintConfigSheet(Canvas& c) {
    c.Clear(0, 0, 512, 512);
    for (const HelpStrip& strip : kHelpStrips) {
        PaintHelpStrip(c, strip);
    }
    // The cursor marker (240, 224)-(260, 256): an arrow pointing right.
    c.Polygon({{241.0f, 228.0f}, {259.0f, 240.0f}, {241.0f, 252.0f}}, kGold);
    CentredText(c, 0, 448, 512, 480, "PUSH A KEY OR BUTTON", kWhite, 3);
    CentredText(c, 0, 480, 512, 512, "KEY CONFIGURATION", kSky, 3);
}

// ---- "a-menu3": the replay list's column headings ----

void PaintListHeadings(Canvas& c) {
    c.Clear(0, 320, 512, 352);
    const char* headings[4] = {"STAGE", "SCORE", "DATE", "FILE"};
    for (int i = 0; i < 4; ++i) {
        CentredText(c, 128 * i, 320, 128 * i + 128, 352, headings[i], kGold, 3);
    }
}

// ---- "a-menu3": the pause menu's words ----

// The pause menu draws its heading at three quarters of (256, 352)-(480, 384), CONTINUE from
// (0, 384)-(192, 416) and QUIT from (192, 384)-(448, 416), all white (red under the cursor).
void PaintPauseMenuWords(Canvas& c) {
    c.Clear(256, 352, 480, 384);
    c.Clear(0, 384, 448, 416);
    CentredText(c, 256, 352, 480, 384, "PAUSE", kGold, 3);
    CentredText(c, 0, 384, 192, 416, "CONTINUE", kWhite, 3);
    CentredText(c, 192, 384, 448, 416, "QUIT", kWhite, 3);
}

} // namespace

void PaintMenuListSheet(Canvas& canvas, const std::string& stem) {
    if (stem == "a-config_BG") {
        PaintBackdrop(canvas, "KEY CONFIG", 0xFF0C1830u, 0xFF203C60u);
    } else if (stem == "a-config1") {
        PaintConfigSheet(canvas);
    } else if (stem == "a-replay_BG") {
        PaintBackdrop(canvas, "REPLAY", 0xFF201028u, 0xFF483060u);
    } else if (stem == "a-menu3") {
        PaintListHeadings(canvas);
        PaintPauseMenuWords(canvas);
    }
}
