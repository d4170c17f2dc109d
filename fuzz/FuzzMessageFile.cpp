// The message file's parser: every message number a stage can open, over any file text.
#include <cstring>

#include "FuzzTarget.h"
#include "text/MessageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(MessageFile::kFileSize)) {
        return 0; // the loader refuses larger files before parsing
    }
    static char file[MessageFile::kFileSize];
    std::memcpy(file, data, size);
    const int32_t n = static_cast<int32_t>(size);
    for (int32_t number = 0; number < 40; ++number) {
        MessageFile::Message message;
        const int32_t start = MessageFile::FindMessage(file, n, number);
        MessageFile::ExtractMessage(file, n, start, message);
        char page[MessageFile::kMessageSize];
        const int32_t length = MessageFile::CopyPage(message, page, sizeof page);
        if (length < 0 || length >= static_cast<int32_t>(sizeof page) ||
            message.stored > MessageFile::kMessageSize) {
            __builtin_trap();
        }
    }
    return 0;
}
