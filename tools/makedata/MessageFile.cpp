#include "MessageFile.h"

#include <string>

#include "DataWriter.h"

namespace {

// The lines of each message, in the order the game numbers them. The opening scenes use 2, 3 and
// 23; every stage briefs with 6 (the second stage of area 2 with 9, the final stage with 29);
// the stages' boss reports are 12-15, 18, 20-22 and 24-27; the fortress boss sends 10 and 11.
const char* const kMessages[kMessageCount][4] = {
    {"SYSTEM CHECK COMPLETE.", nullptr},
    {"ALL UNITS STAND BY.", nullptr},
    {"YEAR 3001. THE OUTER COLONIES HAVE GONE SILENT.", "A LONE PILOT IS CALLED BACK TO DUTY.",
     "THIS IS WHERE IT BEGINS.", nullptr},
    {"OPERATOR: PILOT, DO YOU READ ME?", "WE HAVE LOST CONTACT WITH EVERY OUTPOST.",
     "YOUR SHIP IS THE LAST ONE READY TO LAUNCH.", nullptr},
    {"SUPPLY ROUTE SECURED.", nullptr},
    {"RETURN TO THE MOTHER SHIP.", nullptr},
    {"MISSION START.", "DESTROY THE MARKED TARGETS.", "DOCK WITH THE MOTHER SHIP TO RESUPPLY.", nullptr},
    {"ENEMY SIGNAL LOST.", nullptr},
    {"HOLD YOUR POSITION.", nullptr},
    {"MISSION START.", "THE FORTRESS IS ON ITS WAY.", "DEFEND THE MOTHER SHIP UNTIL IT ARRIVES.", nullptr},
    {"THE FORTRESS HAS LOST ITS THRUSTERS.", "IT IS TURNING TOWARDS YOU. STAY CLEAR OF ITS GUNS.", nullptr},
    {"A BEACON IS CALLING FOR REINFORCEMENTS.", "DESTROY IT BEFORE THEY ARRIVE.", nullptr},
    {"TARGETS DOWN.", "A LARGE SIGNAL IS CLOSING IN FROM THE NORTH.", nullptr},
    {"TARGETS DOWN.", "SOMETHING HUGE IS MOVING UNDER THE CLOUDS.", nullptr},
    {"TARGETS DOWN.", "THE HARBOUR GUNS ARE WAKING UP.", nullptr},
    {"TARGETS DOWN.", "AN ARMOURED CARRIER HAS LEFT THE VALLEY.", nullptr},
    {"REINFORCEMENTS ON THE WAY.", nullptr},
    {"KEEP MOVING.", nullptr},
    {"TARGETS DOWN.", "THE DESERT BASE IS OPENING ITS GATES.", nullptr},
    {"WEAPON SYSTEMS GREEN.", nullptr},
    {"TARGETS DOWN.", "THE SKY FORTRESS HAS SEEN YOU.", nullptr},
    {"TARGETS DOWN.", "THE ICE FIELD IS CRACKING. SOMETHING IS COMING UP.", nullptr},
    {"ESCORTS DESTROYED.", "THE FLAGSHIP IS COMING ABOUT. BRACE YOURSELF.", nullptr},
    {"REPORT: THE ENEMY FLEET HAS LEFT ORBIT.", "ESTIMATED ARRIVAL IN FORTY EIGHT HOURS.",
     "ALL PILOTS REPORT TO THE HANGAR.", nullptr},
    {"TARGETS DOWN.", "THE MINING STATION IS ARMING ITS DRILLS.", nullptr},
    {"TARGETS DOWN.", "THE CANYON WALLS ARE MOVING.", nullptr},
    {"TARGETS DOWN.", "THE ENEMY COMMANDER IS TAKING THE FIELD.", nullptr},
    {"THE CORE IS EXPOSED.", "THIS IS YOUR ONLY CHANCE. GIVE IT EVERYTHING.", nullptr},
    {"TRANSMISSION ENDS.", nullptr},
    {"FINAL MISSION.", "BREAK THROUGH THE GATES BEFORE TIME RUNS OUT.", "GOOD LUCK, PILOT.", nullptr},
};

} // namespace

std::vector<uint8_t> MessageFileText() {
    std::string text;
    for (int n = 0; n < kMessageCount; ++n) {
        text += "-E";
        for (int line = 0; kMessages[n][line] != nullptr; ++line) {
            if (line > 0) {
                text += "+E";
            }
            text += kMessages[n][line];
        }
        // Two blanks before "@E": the centred layout leaves the last two bytes of a message out.
        text += "  @E\r\n";
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteMessageFile(DataWriter& out) {
    out.Scrambled("DATA/msg/Message.gmsg", MessageFileText());
}
