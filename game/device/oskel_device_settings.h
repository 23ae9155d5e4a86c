// The low-memory check: when created it reads the device's memory size and marks a device with
// 1024 MB or less as low-end for the ad layer. A reading that fails leaves the mark as it was.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class OskelDeviceSettings : public engine::Component {
public:
    static constexpr int kLowEndMegabytes = 1024;

    // The mark the check sets. The ad layer is built on this library and cannot be named here,
    // so the host points this at AdConstants::isLowEndDevice; until then it is a flag of its own.
    static inline bool ownLowEndMark = false;
    static inline bool* lowEndDevice = &ownLowEndMark;

    void awake() override { LowDeviceCheck(); }

    void LowDeviceCheck();

    static void reflect(engine::TypeBuilder<OskelDeviceSettings>& type);
};

}  // namespace game
