/*
 * Parses the decoded message file. Messages follow "-E" markers, "+E" breaks a line and "@E" ends
 * a message. `FindMessage` gives the offset where message n's text starts. `ExtractMessage` copies
 * that text into a `Message`, turning breaks into '\n' and recording each line's length.
 * `CopyPage` copies the extracted text up to the first "*E" or "@E".
 */
#include "MessageFile.h"

namespace {

// Checks the two-byte marker only when both bytes lie inside `size`.
bool MarkerAt(const char* text, int32_t size, int32_t i, char first) {
    return i + 1 < size && text[i] == first && text[i + 1] == 'E';
}

} // namespace

// Message n starts after the (n+1)th "-E". In "a-Eb-Ec", 0 gives 3 and 1 gives 6; text before the
// first marker is never reached.
int32_t MessageFile::FindMessage(const char* file, int32_t size, int32_t number) {
    int32_t seen = 0;
    for (int32_t i = 0; i + 1 < size; ++i) {
        if (MarkerAt(file, size, i, '-')) {
            if (seen == number) {
                return i + 2;
            }
            ++seen;
            // Skips the marker's 'E' so it is not read again.
            ++i;
        }
    }
    return 0;
}

MessageFile::Extract MessageFile::ExtractMessage(const char* file, int32_t size, int32_t start,
                                                 Message& out) {
    out.lineBreaks = 0;
    out.length = 0;
    out.stored = 0;
    for (int32_t k = 0; k < kMaxLines; ++k) {
        out.lineLengths[k] = 0;
    }
    int32_t stored = 0, breaks = 0, lineBytes = 0;
    for (int32_t i = start < 0 ? 0 : start; i < size; ++i) {
        if (MarkerAt(file, size, i, '@')) {
            // Both marker bytes need room, so the check is for two.
            if (stored + 2 > kMessageSize) {
                out.length = out.stored = stored;
                return Extract::TooLong;
            }
            out.text[stored++] = '@';
            out.text[stored++] = 'E';
            // The last line leaves out the two bytes before "@E" (a message ends its text with a
            // line end there); a shorter last line comes out below 0 and draws nothing.
            out.lineLengths[breaks] = lineBytes - 2;
            out.lineBreaks = breaks;
            // `length` counts up to and including '@', leaving out the 'E'.
            out.length = stored - 1;
            out.stored = stored;
            return Extract::Ok;
        }
        if (stored >= kMessageSize) {
            out.length = out.stored = stored;
            return Extract::TooLong;
        }
        if (MarkerAt(file, size, i, '+')) {
            // Keeps `breaks` a valid index into `lineLengths`.
            if (breaks + 1 >= kMaxLines) {
                out.length = out.stored = stored;
                return Extract::TooManyLines;
            }
            out.text[stored++] = '\n';
            // The '\n' is stored in the text but not counted in any line's length.
            out.lineLengths[breaks++] = lineBytes;
            lineBytes = 0;
            ++i;
            continue;
        }
        out.text[stored++] = file[i];
        ++lineBytes;
    }
    // No end marker: the message is what there is.
    out.lineLengths[breaks] = lineBytes;
    out.lineBreaks = breaks;
    out.length = out.stored = stored;
    return Extract::Ok;
}

int32_t MessageFile::CopyPage(const Message& message, char* page, int32_t pageSize) {
    int32_t n = 0;
    const int32_t limit = message.stored < kMessageSize ? message.stored : kMessageSize;
    // One byte of `page` is kept for the terminator.
    for (int32_t i = 0; i < limit && n < pageSize - 1; ++i) {
        if (i + 1 < limit && (message.text[i] == '*' || message.text[i] == '@') &&
            message.text[i + 1] == 'E') {
            break;
        }
        page[n++] = message.text[i];
    }
    page[n] = '\0';
    return n;
}
