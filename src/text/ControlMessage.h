#pragma once
// The message window (group 12): shows numbered messages of "DATA/msg/Message.gmsg" with a
// typewriter effect and a typing sound, keeps them for a given number of frames, then fades them
// out. It reads the whole file when it is made; opening a message replaces the one shown.
#include <cstdint>

#include "MessageFile.h"
#include "core/Task.h"

class ControlMessage : public TaskEx {
  public:
    static constexpr const char* kPath = "DATA/msg/Message.gmsg";
    static constexpr int32_t kLeftAligned = -1;

    ControlMessage();
    // Before the call the caller sets `slideOffset` (0.0) and `slideMode` (-1 slides the text up).
    void OpenMessage(int32_t number, int32_t speaker, float x, float y, int32_t frames, int32_t delay,
                     int32_t layout);
    bool LoadMessageFile();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    int32_t fileSize;
    int32_t extractedLength;
    int32_t messageStart;
    int32_t messageNumber;
    int32_t framesLeft;
    int32_t layoutFlag;
    int32_t boxAlpha;
    int32_t slideMode;
    int32_t lineBreaks;
    float boxOffsetY;
    int32_t faceTimer;
    char fileText[MessageFile::kFileSize];
    MessageFile::Message extracted;
    char page[MessageFile::kMessageSize];
    int32_t pageLength; // typing stops here: later pages are never shown
    int32_t textRed, textGreen, textBlue;
    float scaleX, scaleY;
    float slideOffset;

  private:
    void DrawSpeakerPanel(platform::Sprite* sprite);
    void DrawBox(platform::Sprite* sprite);
    void DrawText(platform::Sprite* sprite);
    void Glyph(platform::Sprite* sprite, uint8_t c, float x, float y, uint32_t colour);
};
