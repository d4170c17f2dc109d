#pragma once
// The replay list (group 9998): up to 20 files of the replay folder whose names begin "Repdata",
// one row each with the stage, the run's score and difficulty, the file's date and its path, and a
// row "RETURN". Choosing a file hands it to the stage select, which plays the run back; RETURN goes
// back to the title.
#include <cstdint>

#include "core/Task.h"

class Replay : public TaskEx {
  public:
    static constexpr int32_t kRows = 20;
    static constexpr int32_t kRowReturn = 20;
    static constexpr int kTextSize = 128;
    // state
    static constexpr int32_t kChoosing = 19, kLeaving = 20;

    Replay();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    // Fills the rows' paths, labels and dates and `counter` from the folder; 1 when the listing
    // was made, 0 when the folder is missing or a listed file cannot be opened.
    int32_t ScanFolder();
    // The file's score and difficulty into row `row`, its stage id into runStageId and its slot
    // into replaySlot; 0 when the file cannot be opened.
    int32_t ReadTrailer(const char* path, int32_t row);

    // The label of a stage id, "" for an id without one.
    static const char* StageLabel(int32_t stageId);
    int32_t Cursor() const { return counter2; }
    int32_t FileCount() const { return counter; }

    int32_t buttonLatch; // 1 while a taken press is still held; starts at 1
    int32_t moveLatch;   // 1 after a cursor step or a choice until neither up nor down is held
    int32_t pulse;
    float pulseClock;
    char paths[kRows][kTextSize];
    char labels[kRows][kTextSize];
    int32_t scores[kRows];
    int32_t difficulties[kRows];
    int32_t fileYear[kRows], fileMonth[kRows], fileDay[kRows], fileHour[kRows], fileMinute[kRows];

  private:
    void StartMusic();
    void CreateLines();
    void StepLeaving();
    void StepChoosing();
};
