#pragma once
// The message file's text: messages start after "-E", lines end with "+E", the first page with
// "*E", the message with "@E". These steps read it into the message window's fixed buffers and
// never write or read past them, whatever the file holds.
#include <cstdint>

struct MessageFile {
    static constexpr int32_t kFileSize = 10000;
    static constexpr int32_t kMessageSize = 1024;
    static constexpr int32_t kMaxLines = 100;

    enum class Extract { Ok, TooLong, TooManyLines };

    struct Message {
        char text[kMessageSize]; // markers of line ends turned into line breaks (byte 10)
        int32_t lineLengths[kMaxLines];
        int32_t lineBreaks; // lines - 1
        int32_t length;     // bytes up to and including the '@' of "@E", or all stored
        int32_t stored;     // bytes of `text` that hold the message
    };

    // Where message `number` starts: right after the (number + 1)-th "-E"; 0 when there are fewer.
    static int32_t FindMessage(const char* file, int32_t size, int32_t number);
    // Copies the message at `start` into `out`. A message ends at its "@E", at the next "-E" or at
    // the end of the file. One longer than the buffer or with more than 100 lines keeps what fits,
    // with no line breaks counted, and reports it.
    static Extract ExtractMessage(const char* file, int32_t size, int32_t start, Message& out);
    // The first page: the message up to its first "*E" or "@E", ended by a zero byte. Returns its
    // length.
    static int32_t CopyPage(const Message& message, char* page, int32_t pageSize);
};
