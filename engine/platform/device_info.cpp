/*
 * Keeps the process-wide device facts behind one mutex, with a getter, a setter and a common
 * reset. Density and sleep timeout are plain stored values, while memory is read anew on each
 * call, from the provider if one is set and from the system otherwise.
 */
#include "engine/platform/device_info.h"

#include <unistd.h>

#include <cmath>
#include <limits>
#include <mutex>

namespace engine {

namespace {

std::mutex factsMutex;
std::function<std::optional<int>()> memoryProvider;
float density = kDesktopScreenDensity;
ScreenSleepTimeout sleepTimeout = ScreenSleepTimeout::SystemSetting;

std::optional<int> readSystemMemoryMegabytes() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return std::nullopt;
    // Widened before multiplying, because the byte count can exceed 32 bits: 4194304 pages of 4096
    // bytes are 17179869184 bytes, or 16384 megabytes.
    long long megabytes = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    if (megabytes > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(megabytes);
}

}  // namespace

std::optional<int> systemMemoryMegabytes() {
    std::function<std::optional<int>()> provider;
    {
        std::lock_guard lock(factsMutex);
        // Copied here and called after the lock is released, so a provider may use the other
        // functions here without deadlocking on the mutex.
        provider = memoryProvider;
    }
    return provider ? provider() : readSystemMemoryMegabytes();
}

void setSystemMemoryProvider(std::function<std::optional<int>()> provider) {
    std::lock_guard lock(factsMutex);
    memoryProvider = std::move(provider);
}

float screenDensity() {
    std::lock_guard lock(factsMutex);
    return density;
}

void setScreenDensity(float dotsPerInch) {
    // NaN would pass the comparison with zero, so the finite test is needed too.
    if (!std::isfinite(dotsPerInch) || dotsPerInch <= 0) return;
    std::lock_guard lock(factsMutex);
    density = dotsPerInch;
}

ScreenSleepTimeout screenSleepTimeout() {
    std::lock_guard lock(factsMutex);
    return sleepTimeout;
}

void setScreenSleepTimeout(ScreenSleepTimeout timeout) {
    std::lock_guard lock(factsMutex);
    sleepTimeout = timeout;
}

void resetDeviceInfo() {
    std::lock_guard lock(factsMutex);
    memoryProvider = nullptr;
    density = kDesktopScreenDensity;
    sleepTimeout = ScreenSleepTimeout::SystemSetting;
}

}  // namespace engine
