// Class-wide graphics quality: levels 0 (fastest) to 3 (best). The drawing backend reads the
// current level every frame, so a switch takes effect on the next frame drawn.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
    std::string name;
    float renderScale;  // fraction of the window's pixels the 3D view is drawn at
    bool fog;           // distance fog drawn at all (RenderSettings::fog still has to be on)
    int edgeSmoothing;  // reach in pixels of the full-screen edge-smoothing pass along an edge; 0 for none
};

class QualitySettings {
public:
    static constexpr int kLowest = 0;
    static constexpr int kHighest = 3;

    static int qualityLevel();
    // Out-of-range levels are clamped to 0..3 and logged.
    static void setQualityLevel(int level);
    static const std::vector<std::string>& names();
    static const QualityLevel& current();
    static const QualityLevel& level(int index);  // clamped
};

// Application-wide frame pacing. A target of -1 (the default) leaves the pace to the display.
class Application {
public:
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);
};

}  // namespace engine
