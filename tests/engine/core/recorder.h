// A component that writes every callback it gets into a shared journal, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace test {

// One list for the whole program, since it is a static inside an inline function. Nothing here
// empties it: lines from an earlier test stay until a caller clears them.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

struct Recorder : engine::Component {
    std::string label = "?";
    void note(const std::string& what) { journal().push_back(label + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void Ping() { note("ping"); }
    static void reflect(engine::TypeBuilder<Recorder>& type) {
        type.field("label", &Recorder::label).operation("Ping", &Recorder::Ping);
    }
};

inline Recorder& addRecorder(engine::GameObject& o, const std::string& label) {
    // An active object runs onEnable inside addComponent, before the label is set, so that
    // callback is written as "?.enable".
    auto& r = o.addComponent<Recorder>();
    r.label = label;
    return r;
}

}  // namespace test
