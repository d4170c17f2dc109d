#include "MessageFile.h"

#include <cstdio>
#include <string>

#include "DataWriter.h"

namespace {

// Who opens each message, as its second line says.
const char* Purpose(int n) {
    switch (n) {
    case 2:
        return "OPENING NARRATION";
    case 3:
        return "OPENING BRIEFING";
    case 6:
        return "STAGE BRIEFING";
    case 9:
        return "STAGE 2-B BRIEFING";
    case 10:
    case 11:
        return "BOSS TRANSMISSION";
    case 23:
        return "OPENING REPORT";
    case 29:
        return "FINAL STAGE BRIEFING";
    default:
        return n >= 12 && n <= 27 ? "STAGE REPORT" : "MESSAGE";
    }
}

} // namespace

std::vector<uint8_t> MessageFileText() {
    std::string text;
    for (int n = 0; n < kMessageCount; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", n);
        // Two blanks before "@E": the centred layout leaves the last two bytes of a message out.
        text += std::string("-EMESSAGE ") + number + "+E" + Purpose(n) + "+E(PLACEHOLDER TEXT)  @E\r\n";
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteMessageFile(DataWriter& out) {
    out.Scrambled("DATA/msg/Message.gmsg", MessageFileText());
}
