/*
 * Headless input: a 256-byte keyboard set by SetKey and up to eight scripted pads. The class is
 * also the ControllerDriver of its own ControllerSet: RefreshControllers hands *this to
 * controllers_.Refresh, which reaches the private AttachedCount, AttachedId, Open, Close and Read,
 * and ReadController maps an index in that set to a pad id before reading. Pads are listed in plug
 * order, not slot order.
 */
#pragma once
// Input for headless runs: the harness sets the keyboard state and scripts game controllers
// (plug, unplug, refuse to open, axes, buttons) directly.
#include <cstdint>
#include <cstring>

#include "ControllerSet.h"
#include "Input.h"

namespace platform {

class HeadlessInput : public InputBackend, private ControllerDriver {
  public:
    static constexpr int kMaxPads = 8;

    // keys must hold 256 bytes; 0x80 marks a held key.
    bool ReadKeyboard(uint8_t keys[256]) override {
        std::memcpy(keys, keys_, sizeof keys_);
        return true;
    }
    void SetKey(int code, bool held) {
        if (code >= 0 && code < 256) {
            keys_[code] = held ? 0x80 : 0;
        }
    }
    // Pads stay attached and open; only their axes and buttons return to rest.
    void ReleaseAll() {
        std::memset(keys_, 0, sizeof keys_);
        for (Pad& p : pads_) {
            p.state = ControllerState{};
        }
    }

    void RefreshControllers() override { controllers_.Refresh(*this); }
    int ControllerCount() override { return controllers_.Count(); }
    bool ReadController(int index, ControllerState& out) override {
        if (index < 0 || index >= controllers_.Count()) {
            return false;
        }
        // The index counts the set's controllers, and the read goes through Read, so an unopened
        // or failing pad gives false.
        return Read(controllers_.IdAt(index), out);
    }

    // A pad is plugged in (appended to the attach order); false when all pad places are taken.
    bool PlugController(int32_t id, bool opens = true) {
        // Reuses the first free slot; the rising counter puts a replugged pad last in the order.
        // Duplicate ids are not rejected, and lookups find the first slot holding one.
        for (Pad& p : pads_) {
            if (!p.attached) {
                p = Pad{};
                p.attached = true;
                p.id = id;
                p.opens = opens;
                p.order = ++plugCounter_;
                return true;
            }
        }
        return false;
    }
    void UnplugController(int32_t id) {
        if (Pad* p = Attached(id)) {
            // The open flag is left as it is; Close or a later plug clears it.
            p->attached = false;
        }
    }
    // Axes in -1000..1000 as the device reports them.
    void SetControllerAxes(int32_t id, int32_t x, int32_t y) {
        if (Pad* p = Attached(id)) {
            p->state.axisX = x;
            p->state.axisY = y;
        }
    }
    void SetControllerButton(int32_t id, int button, bool held) {
        Pad* p = Attached(id);
        if (p != nullptr && button >= 0 && button < kControllerButtons) {
            p->state.buttons[button] = held ? 0x80 : 0;
        }
    }
    // A device that is lost for a moment: reads fail until set back.
    void SetControllerReadFails(int32_t id, bool fails) {
        if (Pad* p = Attached(id)) {
            p->readFails = fails;
        }
    }
    bool ControllerIsOpen(int32_t id) const { return Const(id) != nullptr && Const(id)->open; }

  private:
    struct Pad {
        bool attached = false;
        bool opens = true;
        bool open = false;
        bool readFails = false;
        int32_t id = 0;
        uint32_t order = 0;
        ControllerState state{};
    };
    Pad* Attached(int32_t id) {
        for (Pad& p : pads_) {
            if (p.attached && p.id == id) {
                return &p;
            }
        }
        return nullptr;
    }
    const Pad* Const(int32_t id) const {
        for (const Pad& p : pads_) {
            if (p.attached && p.id == id) {
                return &p;
            }
        }
        return nullptr;
    }
    // Attached pads in plug order.
    const Pad* Nth(int index) const {
        // Insertion-sorts the attached pads by plug counter: slots holding orders 5, 2, 7 give
        // index 0 the pad with order 2.
        const Pad* order[kMaxPads];
        int n = 0;
        for (const Pad& p : pads_) {
            if (p.attached) {
                int at = n++;
                while (at > 0 && order[at - 1]->order > p.order) {
                    order[at] = order[at - 1];
                    --at;
                }
                order[at] = &p;
            }
        }
        // Past the attached count gives null, which AttachedId turns into -1.
        return index < n ? order[index] : nullptr;
    }
    int AttachedCount() override {
        int n = 0;
        for (const Pad& p : pads_) {
            n += p.attached ? 1 : 0;
        }
        return n;
    }
    int32_t AttachedId(int index) override {
        const Pad* p = Nth(index);
        return p != nullptr ? p->id : -1;
    }
    // Opens by id; a pad plugged with opens false scripts a refusal.
    bool Open(int index, int32_t id) override {
        (void)index;
        Pad* p = Attached(id);
        if (p == nullptr || !p->opens) {
            return false;
        }
        p->open = true;
        return true;
    }
    void Close(int32_t id) override {
        // Matches unattached slots too, so closing a pad after it was unplugged still clears its
        // flag.
        for (Pad& p : pads_) {
            if (p.id == id) {
                p.open = false;
            }
        }
    }
    bool Read(int32_t id, ControllerState& out) override {
        const Pad* p = Const(id);
        if (p == nullptr || !p->open || p->readFails) {
            return false;
        }
        out = p->state;
        return true;
    }

    uint8_t keys_[256] = {};
    Pad pads_[kMaxPads];
    uint32_t plugCounter_ = 0;
    ControllerSet controllers_;
};

} // namespace platform
