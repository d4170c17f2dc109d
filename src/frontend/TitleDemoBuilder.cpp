#include "TitleDemoBuilder.h"

#include "Title.h"
#include "core/StateSink.h"
#include "core/TaskArena.h"
#include "core/globals.h"

TitleDemoBuilder::TitleDemoBuilder(int32_t keyGetMode_) {
    groupId = TaskGroup::Title;
    keyGetMode = keyGetMode_;
}

void TitleDemoBuilder::Update() {
    // The globals the title screen leaves behind when its demo starts.
    titlePhase = 1;
    gamePhase = 8;
    Title::BuildAttractRun(keyGetMode);
    DeleteTask(this);
}

void TitleDemoBuilder::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("keyGetMode", keyGetMode);
}
