// The gorilla attack, a ten-second scene: the gorilla stands beside the building, its camera
// waits three seconds and then flies along the way points while looking at targetLook, a rock
// appears at four seconds, and at ten seconds every building piece is released and the scene
// switches itself off (which puts the camera back). The gorilla's animation calls
// DestroyBuilding at its blow, which drives the destruction counter to the goal.
//
// The camera's pose is recorded relative to its parent, so the scene can be moved to whichever
// level's building it plays at.
#pragma once

#include <vector>

#include "engine/audio/source/audio_clip_asset.h"
#include "engine/audio/source/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/render/camera.h"

namespace game {

class KingKongController : public engine::Component {
public:
    engine::Handle<engine::GameObject> KingKong;
    engine::Handle<engine::GameObject> cam1;
    engine::Handle<engine::GameObject> rock;
    std::vector<engine::Handle<engine::GameObject>> targetPositions;
    engine::Handle<engine::GameObject> targetLook;
    engine::Handle<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClipAsset> initalSound;
    std::shared_ptr<engine::AudioClipAsset> runningSound;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void SetSecondCam();
    void ActiveRocke();
    void ResetCamera();
    void DestroyBuilding();

    bool cameraMoving() const { return cameraFlying_; }
    int wayPoint() const { return flightPoint_; }

    static void reflect(engine::TypeBuilder<KingKongController>& type);

private:
    bool cameraFlying_ = false;
    int flightPoint_ = 0;
    engine::Vector3 cameraStartPosition_{};
    engine::Quaternion cameraStartRotation_ = engine::Quaternion::identity();
    engine::Handle<engine::Camera> camera_;
};

}  // namespace game
