#pragma once
// The boss of stage 9: one core inside a square wall of 224 small-pool blocks. The core rises from
// the ship, glides off while it shrinks and fades in, coasts to a halt and then only turns, forward
// or back as the wall's first block commands it through `linkMode`; now and then it fires a pair of
// bullets at the ship. The blocks cannot be destroyed: they follow the core, spread and close, and
// crumble once it burns.
#include <cstdint>

#include "Boss.h"

class Boss9 : public Boss {
  public:
    static constexpr int32_t kCore = 10012;
    // Spin commands the first block writes, and what the core makes of them.
    static constexpr int32_t kNoSpin = 4, kCommandForward = 500, kCommandBackward = 501, kTurnBackward = 502,
                             kTurnForward = 503;
    static constexpr int32_t kMotionTurn = 8;
    static constexpr int32_t kPatternPair = 27;
    // The wall: 15 x 15 cells of 32 px, numbered 1-225 row by row; the centre cell is the core's.
    static constexpr int32_t kBlockKind = 25, kGridHalf = 7, kCellSize = 32, kCentreCell = 113;

    // The core stands at the camera; the constructor lays the wall around it.
    explicit Boss9(int32_t serial);
    void DigestFields(StateSink& s) const override;

    // The accessor: 1-4 as every boss answers them, 5 and 6 the spin and the pattern angle (both
    // stay 0.0), 7 and 8 the spin commands (answer 0.0), 9 the item flag; other codes 0.0.
    float GetParam(int32_t code);
    // A spin command of the wall, 500 or 501, as its first block writes it.
    void SetLinkMode(int32_t command);
    // 1.0 while the core drops its item, -1.0 after the time-out.
    float ItemDropValue() const;

    float spin = 0.0f;
    float patternAngle = 0.0f;

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnEntryEnd() override;

  private:
    void LayWall();
    void TakeSpinCommand();
    void FadeIn();
    void AttackTrigger();
    void Motion();
    void Animate();
    void FirePair();
};
