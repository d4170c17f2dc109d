#include "ControllerSet.h"

namespace platform {

bool ControllerSet::IsOpen(int32_t id) const {
    for (int i = 0; i < count_; ++i) {
        if (ids_[i] == id) {
            return true;
        }
    }
    return false;
}

bool ControllerSet::IsRefused(int32_t id) const {
    for (int i = 0; i < refusedCount_; ++i) {
        if (refused_[i] == id) {
            return true;
        }
    }
    return false;
}

void ControllerSet::Refresh(ControllerDriver& driver) {
    const int attached = driver.AttachedCount();
    int32_t attachedIds[64];
    int n = 0;
    for (int i = 0; i < attached && n < 64; ++i) {
        attachedIds[n++] = driver.AttachedId(i);
    }
    auto isAttached = [&](int32_t id) {
        for (int i = 0; i < n; ++i) {
            if (attachedIds[i] == id) {
                return true;
            }
        }
        return false;
    };

    // Pulled out: close it and let the ones behind it move up.
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        if (isAttached(ids_[i])) {
            ids_[kept++] = ids_[i];
        } else {
            driver.Close(ids_[i]);
        }
    }
    count_ = kept;
    // A refused device that was pulled out gets another chance when it comes back.
    int keptRefused = 0;
    for (int i = 0; i < refusedCount_; ++i) {
        if (isAttached(refused_[i])) {
            refused_[keptRefused++] = refused_[i];
        }
    }
    refusedCount_ = keptRefused;

    // Plugged in: open in attach order; one that fails is skipped and the rest go on.
    for (int i = 0; i < n && count_ < kMaxOpen; ++i) {
        const int32_t id = attachedIds[i];
        if (IsOpen(id) || IsRefused(id)) {
            continue;
        }
        if (driver.Open(i, id)) {
            ids_[count_++] = id;
        } else if (refusedCount_ < kMaxRefused) {
            refused_[refusedCount_++] = id;
        }
    }
}

void ControllerSet::CloseAll(ControllerDriver& driver) {
    for (int i = 0; i < count_; ++i) {
        driver.Close(ids_[i]);
    }
    count_ = 0;
    refusedCount_ = 0;
}

int32_t ScaleRawAxis(int32_t raw) {
    int32_t v = raw * 1000 / 32767;
    if (v < kAxisMin) {
        v = kAxisMin;
    }
    if (v > kAxisMax) {
        v = kAxisMax;
    }
    return v;
}

} // namespace platform
