// The desktop window: an SDL2 window with an OpenGL 3.3 core context that runs a world's frame
// loop on the wall clock, draws its 3D view and UI, and owns the SDL audio output.
//
// Input: mouse buttons and touches go to the UI's pointer events; Escape (the back action),
// Enter, Space, digits 1-8 and the letters reach the UI's key bindings, and every mapped key is
// also readable through Input.
// F12 saves a screenshot in the data directory, F1 shows the developer inspector.
#pragma once

#include <functional>
#include <string>

namespace engine {

class World;
class AudioOutput;

struct WindowOptions {
    int width = 540;  // logical size; the drawable may be larger on high-DPI screens
    int height = 960;
    // A display too small for that size gets a window of the display's usable size instead, in
    // the display's orientation (a 960 x 540 display gets a landscape window, not one cut off).
    bool fitDisplay = true;
    int frames = -1;             // frames to run; -1 runs until the window closes or the world quits
    std::string screenshotPath;  // with frames: the last frame is saved here as PNG
    std::string dataDirectory;   // where F12 screenshots go
    bool vsync = true;
    std::string title = "Brannock";
    // Called once the audio output exists, so the caller can route its sound sources to it.
    std::function<void(AudioOutput&)> audioReady;
    // When set, the window shows this text instead of the game (refused game data) until it is
    // closed. A world that stops with a reason (World::stop) shows its reason the same way.
    std::string message;
    // When set, each frame runs for what this returns, given the wall-clock seconds it took
    // (a replay hands over its recorded durations).
    std::function<float(float)> frameSeconds;
    // The person at the window only watches: presses and game keys do not reach the world
    // (F1, F12 and closing the window still work).
    bool watchOnly = false;
};

// True when SDL's video can start here (a display is set and reachable).
bool windowAvailable();

// What runWindowed returns on the browser page once the page's animation frames run the world:
// it returns at once, and the world and all it uses must live on after it.
constexpr int kWindowRunsOn = -1;

// Runs the world in a window. Returns 0 on a normal end, 1 when no window or context could be
// made or the screenshot could not be saved (the reason is logged), or when the world stopped
// with a reason; on the page kWindowRunsOn.
int runWindowed(World& world, const WindowOptions& options);

}  // namespace engine
