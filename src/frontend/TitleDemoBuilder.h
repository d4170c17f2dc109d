#pragma once
// Builds the attract run in its first update and goes, standing where the title stands when it
// builds the demo (priority 0.9, mid-way through an update pass), so that a recording of the demo
// starts exactly as its playback under the title does.
#include <cstdint>

#include "core/Task.h"

class TitleDemoBuilder : public TaskEx {
  public:
    static constexpr float kPriority = 0.9f;

    explicit TitleDemoBuilder(int32_t keyGetMode);
    void Update() override;
    void DigestFields(StateSink& s) const override;

    int32_t keyGetMode;
};
