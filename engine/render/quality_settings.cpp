/*
 * Keeps the chosen quality level and the target frame rate as process-wide values, and looks up
 * level details in a fixed table. The setters normalise what they store, so the getters return it
 * as it is.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {
// The position in this list is the level number. level() clamps to kLowest..kHighest and then
// indexes without a check, so the list must keep an entry for each number in that range.
const std::vector<QualityLevel>& levels() {
    static const std::vector<QualityLevel> list = {
        {"Low", 0.6f, false, 0},
        {"Medium", 0.8f, false, 0},
        {"High", 1.0f, true, 4},
        {"Ultra", 1.0f, true, 8},
    };
    return list;
}
int& currentLevel() {
    static int level = QualitySettings::kHighest;
    return level;
}
int& targetRate() {
    static int rate = -1;
    return rate;
}
}  // namespace

int QualitySettings::qualityLevel() { return currentLevel(); }

void QualitySettings::setQualityLevel(int level) {
    // A request for 7 stores 3 and logs both numbers.
    int clamped = std::clamp(level, kLowest, kHighest);
    if (clamped != level)
        Log::write("Quality level " + std::to_string(level) + " does not exist; using " + std::to_string(clamped));
    currentLevel() = clamped;
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> n;
        for (const auto& l : levels()) n.push_back(l.name);
        return n;
    }();
    return list;
}

const QualityLevel& QualitySettings::current() { return level(currentLevel()); }
const QualityLevel& QualitySettings::level(int index) { return levels()[std::clamp(index, kLowest, kHighest)]; }

int Application::targetFrameRate() { return targetRate(); }
// Zero and negative rates are stored as -1.
void Application::setTargetFrameRate(int framesPerSecond) { targetRate() = framesPerSecond > 0 ? framesPerSecond : -1; }

}  // namespace engine
