/*
 * Holds what the middle ending scenes share: layer positions, a scale and a brightness, all reset
 * by the constructor. SetSceneTransform sets one matrix from scaleX, scaleY, the scene's screen
 * point and angle; Ed3 and Ed4 call it before drawing tiles and then SetIdentity afterwards.
 */
#include "EndingPictureScene.h"

#include "core/StateSink.h"
#include "platform/Geometry.h"
#include "platform/Graphics.h"

EndingPictureScene::EndingPictureScene(int32_t sceneKind) : EndingScene(sceneKind) {
    for (float& y : layerY) {
        y = 0.0f;
    }
    scaleX = scaleY = 1.0f;
    brightness = 255;
}

void EndingPictureScene::SetSceneTransform(platform::Sprite* sprite) const {
    if (sprite == nullptr) {
        return;
    }
    const platform::Vec2 scaling{scaleX, scaleY};
    const platform::Vec2 pivot{screenX, screenY};
    sprite->SetTransform(platform::MatrixTransformation2D(nullptr, 0.0f, &scaling, &pivot, angle, nullptr));
}

void EndingPictureScene::DigestFields(StateSink& s) const {
    TaskEx::DigestFields(s);
    s.Add("layerY", layerY);
    s.Add("scaleX", scaleX);
    s.Add("scaleY", scaleY);
    s.Add("brightness", brightness);
}
