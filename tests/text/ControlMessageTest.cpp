// The message file and the message window: finding, extracting and paging messages (well formed
// and malformed), loading the scrambled file, typing with its sound, and closing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/DataAddend.h"
#include "text/ControlMessage.h"
#include "text/MessageFile.h"
#include "text/TextFixtures.h"

namespace ControlMessageTest_file {

namespace {

using texttest::SoundTest;

// Parsed keeps the extract result, the filled message and its first page as a string, so one case
// can check all three together.
struct Parsed {
    MessageFile::Extract result;
    MessageFile::Message message;
    std::string page;
};

// Parse follows the caller's path: FindMessage turns the number into a start offset,
// ExtractMessage fills the message from that offset and reports Ok or the limit it hit, and
// CopyPage writes the first page into a kMessageSize buffer.
Parsed Parse(const std::string& file, int32_t number) {
    Parsed p;
    std::memset(&p.message, 0x55, sizeof p.message); // junk: nothing may read what was not written
    const int32_t start = MessageFile::FindMessage(file.data(), static_cast<int32_t>(file.size()), number);
    p.result = MessageFile::ExtractMessage(file.data(), static_cast<int32_t>(file.size()), start, p.message);
    // Assigning the buffer to a std::string relies on CopyPage ending the page with a NUL inside
    // the sizeof page limit it is given.
    char page[MessageFile::kMessageSize];
    MessageFile::CopyPage(p.message, page, sizeof page);
    p.page = page;
    return p;
}

TEST(MessageFileParse, MessagesAreFoundByNumberAndSplitIntoLines) {
    // The bytes before the first "-E" belong to no message; messages count from 0 in the order of
    // their "-E" markers, "+E" breaks a line and "*E" a page.
    const std::string file = "head-EFIRST  @E\r\n-EA+EBC@E\r\n-ETOP+EPAGE*ELATER  @E";
    const Parsed first = Parse(file, 0);
    EXPECT_EQ(first.result, MessageFile::Extract::Ok);
    EXPECT_EQ(first.page, "FIRST  ");
    EXPECT_EQ(first.message.lineBreaks, 0);
    // "FIRST  " is seven bytes before "@E"; the last line's length is two less, so 5.
    EXPECT_EQ(first.message.lineLengths[0], 5);

    const Parsed second = Parse(file, 1);
    EXPECT_EQ(second.page, "A\nBC");
    EXPECT_EQ(second.message.lineBreaks, 1);
    EXPECT_EQ(second.message.lineLengths[0], 1);
    EXPECT_EQ(second.message.lineLengths[1], 0);
    EXPECT_EQ(second.message.length, 5);

    const Parsed paged = Parse(file, 2);
    EXPECT_EQ(paged.page, "TOP\nPAGE") << "only the first page";
    EXPECT_EQ(paged.message.lineBreaks, 1);

    // With no message 3, extraction starts at the file's first byte: "head-EFIRST  " is 13 bytes,
    // so its one line is 13 - 2 = 11.
    const Parsed past = Parse(file, 3);
    EXPECT_EQ(past.page, "head-EFIRST  ")
        << "past the last message: from the file's first byte to the first end marker";
    EXPECT_EQ(past.message.lineLengths[0], 11);

    // A "-E" inside a message is text: only "@E" ends it.
    const Parsed running = Parse("-EONE-ETWO  @E", 0);
    EXPECT_EQ(running.page, "ONE-ETWO  ");
    EXPECT_EQ(running.message.length, 11);

    // The last line's length is two less than the bytes before its end marker, below 0 when the
    // line is shorter.
    const Parsed shortLast = Parse("-EAB+EC@E", 0);
    EXPECT_EQ(shortLast.message.lineLengths[0], 2);
    // "C" is one byte before "@E", so 1 - 2 gives -1.
    EXPECT_EQ(shortLast.message.lineLengths[1], -1);
}

// Every case, whatever result it reports, must leave stored within kMessageSize and give a page
// CopyPage can end inside its buffer.
TEST(MessageFileParse, MalformedMessagesStayInsideTheBuffers) {
    struct Case {
        const char* what;
        std::string file;
        MessageFile::Extract result;
        size_t pageLength;
        int32_t lineBreaks;
    } cases[] = {
        {"no end marker", "-ENO END", MessageFile::Extract::Ok, 6, 0},
        {"next message follows inside", "-EONE+ETWO-ENEXT@E", MessageFile::Extract::Ok, 13, 1},
        {"too long", "-E" + std::string(1500, 'L') + "@E", MessageFile::Extract::TooLong, 1023, 0},
        {"end marker just past the buffer", "-E" + std::string(1023, 'L') + "@E",
         MessageFile::Extract::TooLong, 1023, 0},
        {"too many lines",
         "-E" +
             [] {
                 // 150 one-letter lines is past what a message holds; the 199-byte page is the 100
                 // X's that fit and their 99 line breaks, while lineBreaks reads 0.
                 std::string s;
                 for (int i = 0; i < 150; ++i) {
                     s += "X+E";
                 }
                 return s + "@E";
             }(),
         MessageFile::Extract::TooManyLines, 199, 0}, // the 100 lines that fit
        {"a marker cut by the file end", "-EABC@", MessageFile::Extract::Ok, 4, 0},
        {"empty", "", MessageFile::Extract::Ok, 0, 0},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.file, 0);
        EXPECT_EQ(p.result, c.result) << c.what;
        EXPECT_EQ(p.page.size(), c.pageLength) << c.what;
        EXPECT_EQ(p.message.lineBreaks, c.lineBreaks) << c.what;
        EXPECT_LE(p.message.stored, MessageFile::kMessageSize) << c.what;
    }
    // Exactly 99 line breaks is still a message.
    std::string lines = "-E";
    // 99 breaks make exactly 100 lines, the largest count that still gives Ok, just below the
    // too-many-lines case above.
    for (int i = 0; i < 99; ++i) {
        lines += "X+E";
    }
    const Parsed full = Parse(lines + "Y  @E", 0);
    EXPECT_EQ(full.result, MessageFile::Extract::Ok);
    EXPECT_EQ(full.message.lineBreaks, 99);
    // "Y  " is three bytes before "@E", so the last line is 3 - 2 = 1.
    EXPECT_EQ(full.message.lineLengths[99], 1);
}

// The sound fixture lets Played count how often each sound has played.
class ControlMessageTest : public SoundTest {
  protected:
    // Writes the message file scrambled as the data tool does, and makes the window.
    ControlMessage* Window(const std::string& text) {
        // Each byte is lowered by kDataAddend, so the text the window shows matches only if its
        // loader adds the value back.
        std::vector<uint8_t> bytes(text.begin(), text.end());
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(b - kDataAddend);
        }
        audiotest::WriteFile("DATA/msg/Message.gmsg", bytes);
        return CreateTask<ControlMessage>(0.995f);
    }
};

TEST_F(ControlMessageTest, TheScrambledFileIsReadAndAMessageTypesWithSound) {
    // The window loads the file when it is made and stays hidden (state -1) until OpenMessage.
    ControlMessage* w = Window("-EZERO  @E\r\n-EHI THERE+EPILOT  @E\r\n");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(runState, kRunRunning);
    EXPECT_EQ(w->state, -1);
    w->slideOffset = 0.0f;
    w->slideMode = 1;
    // Message 1, speaker 1, at (400, 336), a life of 400 updates, delay 1, alignment 1.
    w->OpenMessage(1, 1, 400.0f, 336.0f, 400, 1, 1);
    EXPECT_EQ(w->state, 1);
    EXPECT_EQ(std::string(w->page), "HI THERE\nPILOT  ");
    EXPECT_EQ(w->lineBreaks, 1);
    for (int i = 0; i < 4; ++i) {
        w->Update();
    }
    // With delay 1 a character is typed every second update, so four updates type two.
    EXPECT_EQ(w->counter, 2) << "delay 1: a character every second frame";
    EXPECT_EQ(Played(15), 1) << "the step whose next byte is a space is silent";
    for (int i = 0; i < 100; ++i) {
        w->Update();
    }
    // 100 more updates are far more than the 16-byte page needs, so the counter has reached
    // pageLength and stays there.
    EXPECT_EQ(w->counter, w->pageLength) << "typing stops at the page end";
    const int sounds = Played(15);
    for (int i = 0; i < 100; ++i) {
        w->Update();
    }
    EXPECT_EQ(Played(15), sounds) << "and so does its sound";
}

TEST_F(ControlMessageTest, TheWindowClosesOverItsLast63FramesAndAtOnceWhenTheShipIsDown) {
    ControlMessage* w = Window("-EBRIEFING  @E");
    w->OpenMessage(0, 1, 400.0f, 336.0f, 400, 1, 1);
    const float height = w->hitHalfH;
    for (int i = 1; i < 400; ++i) {
        w->Update();
    }
    EXPECT_EQ(w->state, 1);
    // After 399 updates, 62 closing updates have run: alpha has dropped 4 each from 255 to 7, and
    // hitHalfH has grown 1 each.
    EXPECT_EQ(w->alpha, 255 - 4 * 62);
    EXPECT_FLOAT_EQ(w->hitHalfH, height + 62.0f);
    w->Update();
    EXPECT_EQ(w->state, -1) << "hidden on the 400th update";

    w->OpenMessage(0, -1, 400.0f, 270.0f, 600, 2, 1);
    for (int i = 0; i < 100; ++i) {
        w->Update();
    }
    // Phase 9 starts the close at once, long before the 600-update life runs out, and the close
    // still takes its 63 updates.
    gamePhase = 9;
    int frames = 0;
    // The 1000-update cap stops a window that never closes from hanging the test.
    while (w->state == 1 && frames < 1000) {
        w->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 63);
}

TEST_F(ControlMessageTest, FileFaultsEndTheProgramWithTheirMessage) {
    struct Case {
        std::string file;
        const char* text;
        int32_t runStateAfter;
    } cases[] = {
        {std::string(10001, 'x'), "ＭＳＧデータオーバフロウ発生", kRunFatal},
        {"", "ファイルサイズ０バイト", kRunRunning},
    };
    for (const Case& c : cases) {
        // runState is reset for each case, as the first case leaves it fatal.
        runState = kRunRunning;
        h.System().ClearMessages();
        // A file of 10001 bytes posts its message and ends the run, while an empty file posts its
        // own message and lets the run go on.
        ControlMessage* w = Window(c.file);
        ASSERT_FALSE(h.System().Messages().empty());
        EXPECT_EQ(h.System().Messages().back().text, c.text);
        EXPECT_EQ(runState, c.runStateAfter);
        w->OpenMessage(5, 1, 0.0f, 0.0f, 10, 0, 1); // opens on nothing without harm
        // After either fault the window has no text, so any message number opens an empty page.
        EXPECT_EQ(w->pageLength, 0);
        // Each case deletes its window so the next one loads the file fresh.
        DeleteTask(w);
    }
}

} // namespace

} // namespace ControlMessageTest_file
