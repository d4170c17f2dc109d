#pragma once
// The pulse of the banner on the key-configuration screen and the replay list: the alpha climbs by
// 5 for 50 frames, falls by 5 for the next 50 and both start again at 0 on the 101st. One screen
// counts its clock in whole numbers, the other in floats; the values are the same.
#include <cstdint>

template <class Clock> void StepMenuPulse(int32_t& pulse, Clock& clock) {
    clock += static_cast<Clock>(1);
    if (clock <= static_cast<Clock>(50)) {
        pulse += 5;
    } else if (clock <= static_cast<Clock>(100)) {
        pulse -= 5;
    } else {
        clock = static_cast<Clock>(0);
        pulse = 0;
    }
}
