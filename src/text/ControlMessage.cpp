/*
 * Reads the whole message file into `fileText` when the task is made, raising each byte by
 * `kDataAddend`; any failure shows a dialog and marks the task fatal. `OpenMessage` finds a
 * numbered message in that buffer, splits it into lines in `extracted`, copies its first page into
 * `page`, and sizes the box. `Update` counts `framesLeft` down and reveals one more character
 * every `speed` + 1 frames, with a typing sound. It fades the box in, then fades everything out
 * over the last 63 frames. `Draw` shows the box and text only while `state` is 1.
 */
#include "ControlMessage.h"

#include "core/StateSink.h"

#include <cstdio>
#include <string>

#include "GlyphSheet.h"
#include "core/DataAddend.h"
#include "core/SoundBank.h"
#include "core/globals.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"

namespace {

constexpr int32_t kTypingSound = 15;

// Shows a dialog only when the platform has a system object; otherwise the text is dropped.
void Say(const std::string& text) {
    if (platform::System* system = platform::Current().system) {
        system->ShowMessage("確認", text);
    }
}

} // namespace

ControlMessage::ControlMessage() {
    groupId = TaskGroup::ControlMessage;
    // While `state` is not 1, `Update` does no typing and `Draw` shows no text; `OpenMessage` sets
    // it.
    state = -1;
    scaleX = scaleY = 0.75f;
    textRed = textGreen = textBlue = 230;
    slideOffset = 0.0f;
    // A fatal run state makes `Update` return before it touches the counters.
    if (!LoadMessageFile()) {
        runState = kRunFatal;
    }
}

bool ControlMessage::LoadMessageFile() {
    std::FILE* f = platform::OpenDataFile(kPath, "rb");
    if (f == nullptr) {
        Say(std::string("[") + kPath + "]のロードに失敗");
        return false;
    }
    // `size` stays -1 when the seek to the end fails, and that is caught on the next check.
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        size = std::ftell(f);
    }
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        Say(std::string("[") + kPath + "]のデータ読み込みに失敗");
        return false;
    }
    // An empty file only warns: `fileSize` becomes 0 and every message extracts empty.
    if (size == 0) {
        Say("ファイルサイズ０バイト");
    }
    // `fileText` holds `kFileSize` bytes, so a larger file is refused before `fread` could write
    // past it.
    if (size > MessageFile::kFileSize) {
        std::fclose(f);
        Say("ＭＳＧデータオーバフロウ発生");
        return false;
    }
    const size_t got = std::fread(fileText, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    if (got != static_cast<size_t>(size)) {
        Say(std::string("[") + kPath + "]のデータ読み込みに失敗");
        return false;
    }
    // The shift wraps modulo 256 through `uint8_t`. Marker bytes are matched later on the shifted
    // text.
    for (long i = 0; i < size; ++i) {
        fileText[i] = static_cast<char>(static_cast<uint8_t>(fileText[i]) + kDataAddend);
    }
    // Set only on success, so a failed load leaves the earlier value.
    fileSize = static_cast<int32_t>(size);
    return true;
}

void ControlMessage::OpenMessage(int32_t number, int32_t speaker, float x, float y, int32_t frames,
                                 int32_t delay, int32_t layout) {
    // Colour and alpha are reset on each open so a tinted message does not carry over to the next.
    textRed = textGreen = textBlue = 230;
    alpha = 255;
    state = 1;
    // For speakers 2000 and 2002 only message 23 shows at once; any other stays hidden. For
    // speaker 2000, `Update` shows it at scene frame 150. Messages 3 and 23 get their own tint at
    // half alpha.
    if (speaker == 2000 || speaker == 2002) {
        state = number == 23 ? 1 : -1;
        if (number == 3) {
            textRed = 50, textGreen = 150, textBlue = 30;
            alpha = 128;
        } else if (number == 23) {
            textRed = 0, textGreen = 167, textBlue = 153;
            alpha = 128;
        }
    }
    kind = speaker;
    srcLeft = x;
    srcTop = y;
    counter = counter2 = 0;
    subState = 0;
    faceTimer = 0;
    messageNumber = number;
    framesLeft = frames;
    boxAlpha = 0;
    layoutFlag = layout;
    // A character is typed once `counter2` exceeds `speed`, so delay 2 types one every 3 frames.
    speed = static_cast<float>(delay);

    // A number not in the file gives 0, so the extraction starts from the file's first byte.
    messageStart = MessageFile::FindMessage(fileText, fileSize, number);
    const MessageFile::Extract result =
        MessageFile::ExtractMessage(fileText, fileSize, messageStart, extracted);
    messageStart = 0;
    extractedLength = extracted.length;
    lineBreaks = extracted.lineBreaks;
    // An overlong message is still shown as far as it was extracted; only a dialog is raised.
    if (result != MessageFile::Extract::Ok) {
        Say("ＭＳＧ抽出データオーバフロウ発生");
    }
    // `CopyPage` stops at the first page or end marker, so typing never reaches a later page.
    pageLength = MessageFile::CopyPage(extracted, page, MessageFile::kMessageSize);

    // With `scaleY` 0.75 a line is 18 px. Message 6 with 2 breaks gives `boxOffsetY` 7.2 and
    // `hitHalfH` 144; any other message gives 18 and 108.
    const float h = 24.0f * scaleY;
    hitHalfW = 800.0f;
    const float lines = static_cast<float>(lineBreaks);
    if (number == 6) {
        boxOffsetY = lines * h / 5.0f;
        hitHalfH = h * (lines + 6.0f);
    } else {
        boxOffsetY = lines * h / 2.0f;
        hitHalfH = h * (lines + 4.0f);
    }
}

void ControlMessage::Update() {
    // The slide and the speaker-2000 animation run before the pause check, so they go on while
    // paused.
    if (slideMode == -1) {
        slideOffset -= 0.1f;
    }
    if (kind == 2000) {
        faceTimer += 1;
        if (faceTimer > 10) {
            faceTimer = 0;
            // `subState` cycles 0 to 7, one step every 11 frames, and picks the panel's tile
            // column.
            subState = subState >= 7 ? 0 : subState + 1;
        }
        if (sceneFrame == 150) {
            state = 1;
        }
        worldY += 0.3f;
    }
    if (runState == kRunPaused || runState == kRunFatal) {
        return;
    }
    // In these two game phases the remaining time is cut to 63, so the fade-out starts at once.
    if ((gamePhase == 9 || gamePhase == 1039) && framesLeft > 63) {
        framesLeft = 63;
    }
    if (state != 1) {
        return;
    }
    framesLeft -= 1;
    if (framesLeft <= 0) {
        state = -1;
        counter = counter2 = 0;
    } else {
        counter2 += 1;
        if (static_cast<float>(counter2) > speed) {
            // Typing stops where the page ends: later pages are never shown.
            if (counter < pageLength) {
                counter += 1;
                // No sound when the byte at the new `counter` is a space or past the page end.
                // Speaker 2002 never plays it.
                const bool space = counter < pageLength && page[counter] == ' ';
                if (!space && kind != 2002) {
                    PlaySe(kTypingSound);
                }
            }
            counter2 = 0;
        }
    }
    // Text alpha falls 4 a frame (255 reaches 0 in 64 frames) and box alpha 2 a frame, while the
    // box grows. Before that the box fades in by 2 a frame up to 64.
    if (framesLeft < 63) {
        alpha = alpha <= 4 ? 0 : alpha - 4;
        boxAlpha = boxAlpha <= 2 ? 0 : boxAlpha - 2;
        hitHalfH += 1.0f;
    } else if (boxAlpha < 64) {
        boxAlpha = boxAlpha + 2 > 64 ? 64 : boxAlpha + 2;
    }
}

void ControlMessage::Draw(platform::Sprite* sprite) {
    if (kind == 2000) {
        DrawSpeakerPanel(sprite);
    }
    // The speaker panel above is drawn even while the message is hidden.
    if (state != 1) {
        return;
    }
    if (kind == 1) {
        DrawBox(sprite);
    }
    DrawText(sprite);
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void ControlMessage::DrawSpeakerPanel(platform::Sprite* sprite) {
    // A 64 x 25 grid of 32-px tiles at alpha 0x40, all using the same tile picked by `subState`.
    const platform::RectI tile{32 * subState, 128, 32 * subState + 32, 160};
    const platform::Vec3 tileCentre{16.0f, 16.0f, 0.0f};
    for (int32_t row = 0; row < 25; ++row) {
        for (int32_t column = 0; column < 64; ++column) {
            const platform::Vec3 at{32.0f * static_cast<float>(column) + 8.0f,
                                    32.0f * static_cast<float>(row) + 8.0f, 0.0f};
            sprite->Draw(textureSlots[12], &tile, &tileCentre, &at, 0x40FFFFFFu);
            drawCount += 1;
        }
    }
    const platform::Vec2 scaling{1.5f, 1.5f};
    const platform::Vec2 pivot{256.0f, 256.0f};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, angle, nullptr));
    const platform::RectI face{0, 0, 512, 512};
    const platform::Vec3 faceCentre{256.0f, 256.0f, 0.0f};
    // The position is divided by 1.5 because the transform scales positions as well as the image.
    const platform::Vec3 at{608.0f, (worldY + 300.0f) / 1.5f, 0.0f};
    sprite->Draw(textureSlots[16], &face, &faceCentre, &at, 0x20FFFFFFu);
    drawCount += 1;
    sprite->SetTransform(platform::Matrix2D::Identity());
}

void ControlMessage::DrawBox(platform::Sprite* sprite) {
    const float y = srcTop + boxOffsetY;
    const platform::Vec2 scaling{hitHalfW, hitHalfH};
    const platform::Vec2 pivot{400.0f, y};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, angle, nullptr));
    // One texel stretched by the scaling into the whole box; its position is divided by the same
    // scale.
    const platform::RectI texel{8, 500, 9, 501};
    const platform::Vec3 centre{0.5f, 0.5f, 0.0f};
    const platform::Vec3 at{400.0f / hitHalfW, y / hitHalfH, 0.0f};
    sprite->Draw(textureSlots[0], &texel, &centre, &at,
                 static_cast<uint32_t>(boxAlpha & 0xFF) << 24 | 0xFFFFFFu);
    drawCount += 1;
    sprite->SetTransform(platform::Matrix2D::Identity());
}

// A byte without a cell (a line end of the file) keeps its place but shows nothing.
void ControlMessage::Glyph(platform::Sprite* sprite, uint8_t c, float x, float y, uint32_t colour) {
    // Line ends and any byte outside 32..127 keep their advance but draw nothing.
    if (!GlyphSheet::HasCell(c)) {
        return;
    }
    const platform::RectI cell = GlyphSheet::Cell(c);
    const platform::Vec3 centre = GlyphSheet::Centre();
    // Dividing by the scale undoes the transform's scaling, so glyphs land at the unscaled
    // position.
    const platform::Vec3 at{x / scaleX, (y + slideOffset) / scaleY, 0.0f};
    sprite->Draw(textureSlots[GlyphSheet::kSlot], &cell, &centre, &at, colour);
    drawCount += 1;
}

void ControlMessage::DrawText(platform::Sprite* sprite) {
    const platform::Vec2 scaling{scaleX, scaleY};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, nullptr, angle, nullptr));
    const uint32_t colour =
        static_cast<uint32_t>(alpha & 0xFF) << 24 | static_cast<uint32_t>(textRed & 0xFF) << 16 |
        static_cast<uint32_t>(textGreen & 0xFF) << 8 | static_cast<uint32_t>(textBlue & 0xFF);
    // At scale 0.75 each character advances a = 8.8 px and each line is h = 18 px.
    const float a = (scaleX - 0.2f) * 16.0f, h = 24.0f * scaleY;
    const int32_t shown = counter < pageLength ? counter : pageLength;
    if (layoutFlag == kLeftAligned) {
        float offset = 0.0f;
        int32_t line = 0;
        // The offset grows before each glyph, so the first glyph sits at `srcLeft` + a.
        for (int32_t i = 0; i < shown; ++i) {
            if (page[i] == '\n') {
                ++line;
                offset = 0.0f;
                continue;
            }
            offset += a;
            Glyph(sprite, static_cast<uint8_t>(page[i]), srcLeft + offset,
                  srcTop + static_cast<float>(line) * h, colour);
        }
        return;
    }
    // Centred: each line on srcLeft, a partly typed line centred as it grows.
    int32_t r = counter, next = 0;
    // The clamp keeps `k` inside `lineLengths`.
    const int32_t lines = lineBreaks < MessageFile::kMaxLines ? lineBreaks : MessageFile::kMaxLines - 1;
    for (int32_t k = 0; k <= lines && next < pageLength; ++k) {
        const int32_t length = extracted.lineLengths[k];
        const float y = srcTop + static_cast<float>(k) * h;
        // A fully typed line draws length + 1 bytes, the extra one being its line end. With length
        // 10, 4 typed and a = 8.8, `start` is `srcLeft` - 8.8 and 5 bytes are drawn.
        const int32_t count = r > length ? length + 1 : r + 1;
        const float start = srcLeft - a * static_cast<float>(r > length ? length + 1 : r) / 2.0f + a;
        for (int32_t j = 0; j < count && next < pageLength; ++j, ++next) {
            Glyph(sprite, static_cast<uint8_t>(page[next]), start + a * static_cast<float>(j), y, colour);
        }
        // This line is still being typed, so the lines below it are not drawn yet.
        if (r <= length) {
            return;
        }
        r -= length;
    }
}

// Adds this task's fields after the base ones; their names and order make up the digest.
void ControlMessage::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("fileSize", fileSize), s.Add("extractedLength", extractedLength);
    s.Add("messageStart", messageStart);
    s.Add("messageNumber", messageNumber), s.Add("framesLeft", framesLeft), s.Add("layoutFlag", layoutFlag);
    s.Add("boxAlpha", boxAlpha), s.Add("slideMode", slideMode), s.Add("lineBreaks", lineBreaks);
    s.Add("boxOffsetY", boxOffsetY), s.Add("faceTimer", faceTimer), s.Add("fileText", fileText);
    s.Add("extracted.text", extracted.text), s.Add("extracted.lineLengths", extracted.lineLengths);
    s.Add("extracted.lineBreaks", extracted.lineBreaks), s.Add("extracted.length", extracted.length);
    s.Add("extracted.stored", extracted.stored), s.Add("page", page), s.Add("pageLength", pageLength);
    s.Add("textRed", textRed), s.Add("textGreen", textGreen), s.Add("textBlue", textBlue);
    s.Add("scaleX", scaleX), s.Add("scaleY", scaleY), s.Add("slideOffset", slideOffset);
}
