#include "TitlePartners.h"

#include <cstdio>

namespace title_partners {

namespace {

enum Partner { kKeyConfig, kReplayList, kPartnerCount };

bool logged[kPartnerCount];

void LogOnce(Partner p, const char* text) {
    if (!logged[p]) {
        logged[p] = true;
        std::fprintf(stderr, "title: %s\n", text);
    }
}

} // namespace

bool KeyConfigReady() {
    LogOnce(kKeyConfig, "no key-configuration screen in the game yet; the entry does nothing");
    return false;
}

bool ReplayListReady() {
    LogOnce(kReplayList, "no replay list in the game yet; the entry does nothing");
    return false;
}

void CreateKeyConfig(float priority) {
    (void)priority;
}

void CreateReplayList(float priority) {
    (void)priority;
}

} // namespace title_partners
