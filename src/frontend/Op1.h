#pragma once
// The first opening scene, the first task start-up creates.
#include "core/Task.h"

class Op1 : public TaskEx {
  public:
    Op1();
    void Update() override;
    void Draw(platform::Sprite* sprite) override;
    void DigestFields(StateSink& s) const override;

    static constexpr int32_t kKind = 19;
    // Texture slot of the test card shown until the opening's own sheets are drawn.
    static constexpr int kTestCardSlot = 11;
};
