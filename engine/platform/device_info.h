// Facts about the device the game asks for: memory size, screen density, screen sleep.
// Process-wide; each fact can be replaced so tests and simulated devices can pick values.
#pragma once

#include <functional>
#include <optional>

namespace engine {

// Total system memory in megabytes (1 MB = 1048576 bytes); nullopt when it cannot be read.
std::optional<int> systemMemoryMegabytes();

// Replaces the memory reading (nullopt from the provider models a failing read); an empty
// function restores the real reading.
void setSystemMemoryProvider(std::function<std::optional<int>()> provider);

// Screen density in dots per inch; a desktop window has no true figure, so it is a setting.
inline constexpr float kDesktopScreenDensity = 160.0f;
float screenDensity();
// Values that are not positive and finite are ignored.
void setScreenDensity(float dotsPerInch);

// Whether the screen may dim and sleep while the game runs. The window backend reads this
// each frame and keeps the display awake for NeverSleep.
enum class ScreenSleepTimeout { SystemSetting, NeverSleep };
ScreenSleepTimeout screenSleepTimeout();
void setScreenSleepTimeout(ScreenSleepTimeout timeout);

// Restores every fact to the desktop defaults.
void resetDeviceInfo();

}  // namespace engine
