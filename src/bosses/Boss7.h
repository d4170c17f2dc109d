#pragma once
// The ring fortress: an invisible core that carries the hit points and hunts the ship, a sprite that
// shows it, a spinning ring with three guns and four pods on it, a spoke of three segments and an
// invisible guard beside the spoke. Every piece finds the core (and the ring) again each frame by
// kind and places itself from them; when the core burns, the pieces go one after another as its
// hit points sink.
#include <cstdint>

#include "Boss.h"

class Boss7 : public Boss {
  public:
    static constexpr int32_t kCore = 10010, kCoreSprite = 99999, kRing = 1005, kGun = 1002, kPod = 1003,
                             kSegment = 1000, kGuard = 1001;
    // The ring's spin modes.
    static constexpr int32_t kSpinUp = 502, kSpinDown = 503, kSpinPause = 64;
    static constexpr int32_t kPatternGunPair = 3, kPatternFan = 16, kPatternNone = 999;
    // A cell of the stage map that the core cannot cross.
    static constexpr int32_t kBlockingCell = 32;

    // link: the kind the piece follows (the ring: the core); index: the piece's place on the ring or
    // the spoke.
    Boss7(int32_t kind, float x, float y, int32_t serial, int32_t link, int32_t index);
    void DigestFields(StateSink& s) const override;

    float spin = 0.0f;         // the ring's turn a frame
    float patternAngle = 0.0f; // the core's travel heading; a gun's or pod's ring angle less a quarter turn

  protected:
    void Behave() override;
    bool FirePattern(int32_t pattern) override;
    void OnDestroyed() override;
    void OnFlashCleared() override;
    void OnEntryEnd() override;

  private:
    void SetUpKind(int32_t index);
    void SetCell(float left, float top, float right, float bottom);

    void BehaveCore();
    void BlockingCell();
    void BehaveCoreSprite();
    void BehaveRing();
    void RingSpin();
    void RingBurst();
    void BehaveGun();
    void BehavePod();
    void BehaveSegment();
    void BehaveGuard();
    void WreckSmoke(float scale);
    void Blast(float x, float y, float s);

    void FireGunPair();
    void FireFan();
};
