#include "engine/platform/device_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

namespace {

class DeviceInfo : public testing::Test {
protected:
    void TearDown() override { engine::resetDeviceInfo(); }
};

TEST_F(DeviceInfo, MemorySizeMatchesTheKernelsFigure) {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long long kilobytes = 0;
    while (meminfo >> label && label != "MemTotal:") meminfo.ignore(256, '\n');
    ASSERT_TRUE(meminfo >> kilobytes);

    auto megabytes = engine::systemMemoryMegabytes();
    ASSERT_TRUE(megabytes.has_value());
    // The kernel counts in units of 1024 bytes. The tolerance admits either rounding to whole
    // megabytes: 8000000 kB is 7812.5, so 7812 and 7813 both pass.
    EXPECT_NEAR(*megabytes, kilobytes / 1024.0, 1.0);
}

TEST_F(DeviceInfo, MemoryProviderStandsInIncludingAFailedRead) {
    engine::setSystemMemoryProvider([] { return std::optional<int>(1024); });
    EXPECT_EQ(engine::systemMemoryMegabytes(), 1024);
    // A provider that returns an empty optional simulates a failed read, whereas a null provider
    // brings the real reading back.
    engine::setSystemMemoryProvider([] { return std::optional<int>(); });
    EXPECT_FALSE(engine::systemMemoryMegabytes().has_value());
    engine::setSystemMemoryProvider(nullptr);
    EXPECT_TRUE(engine::systemMemoryMegabytes().has_value());
}

TEST_F(DeviceInfo, ScreenDensityDefaultsToDesktopAndIgnoresNonsense) {
    EXPECT_EQ(engine::screenDensity(), engine::kDesktopScreenDensity);
    // Set away from the default first, so that a rejected value which fell back to the default
    // would be noticed.
    engine::setScreenDensity(480.0f);
    EXPECT_EQ(engine::screenDensity(), 480.0f);
    for (float nonsense : {0.0f, -160.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
        engine::setScreenDensity(nonsense);
        EXPECT_EQ(engine::screenDensity(), 480.0f) << nonsense;
    }
}

}  // namespace
