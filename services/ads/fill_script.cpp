/*
 * Turns the JSON text of an advert script into a FillScript. fromFile() reads the bytes and
 * parse() walks the top level, handing each advert kind's object to kindScript(). Values start
 * from the defaults of the structs and are replaced only by keys that are present. The first
 * unknown key or unusable value ends the parse with a FillScriptError, so a caller gets a whole
 * script or none.
 */
#include "services/ads/fill_script.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace adsdk {

// These names are also the JSON keys of the advert kinds, so changing one changes which files
// parse() accepts.
const char* kindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Native: return "native";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    return "?";
}

namespace {

using Json = nlohmann::json;

[[noreturn]] void refuse(const std::string& source, const std::string& where, const std::string& what) {
    throw FillScriptError(source + ": " + where + ": " + what);
}

// An absent key gives the fallback, but a key that is present must hold a number: null or "5" is
// refused. Zero and 3600 are both allowed.
double seconds(const Json& object, const char* key, double fallback, const std::string& source,
               const std::string& where) {
    if (!object.contains(key)) return fallback;
    const Json& value = object[key];
    if (!value.is_number()) refuse(source, where + "." + key, "must be a number of seconds");
    double s = value.get<double>();
    if (!std::isfinite(s) || s < 0 || s > 3600) refuse(source, where + "." + key, "must be between 0 and 3600 seconds");
    return s;
}

LoadOutcome outcomeNamed(const Json& value, const std::string& source, const std::string& where) {
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (name == "fill") return LoadOutcome::Fill;
        if (name == "no fill") return LoadOutcome::NoFill;
        if (name == "error") return LoadOutcome::Error;
    }
    // Both a value that is not a string and an unknown name end here; the match is exact, so
    // "Fill" is refused.
    refuse(source, where, "must be \"fill\", \"no fill\" or \"error\"");
}

KindScript kindScript(const Json& object, const std::string& source, const std::string& where) {
    if (!object.is_object()) refuse(source, where, "must be an object");
    // Unknown keys are refused before any value is read; otherwise a misspelt "loadSecond" would
    // quietly leave the default in force.
    for (const auto& [key, value] : object.items())
        if (key != "loadSeconds" && key != "outcomes" && key != "showSeconds" && key != "closableAfterSeconds")
            refuse(source, where + "." + key, "is not a setting of an advert kind");
    KindScript script;
    script.loadSeconds = seconds(object, "loadSeconds", script.loadSeconds, source, where);
    script.showSeconds = seconds(object, "showSeconds", script.showSeconds, source, where);
    script.closableAfterSeconds = seconds(object, "closableAfterSeconds", script.closableAfterSeconds, source, where);
    if (object.contains("outcomes")) {
        const Json& list = object["outcomes"];
        if (!list.is_array() || list.empty())
            refuse(source, where + ".outcomes", "must be a list of one or more outcomes");
        // The default list already holds one Fill. Without clearing it, ["error"] would become
        // fill, error.
        script.outcomes.clear();
        for (std::size_t i = 0; i < list.size(); ++i)
            script.outcomes.push_back(outcomeNamed(list[i], source, where + ".outcomes[" + std::to_string(i) + "]"));
    }
    return script;
}

}  // namespace

FillScript FillScript::parse(const std::string& text, const std::string& source) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library's parse error is rethrown as FillScriptError, so callers meet one type for
        // bad syntax and bad settings alike.
        throw FillScriptError(source + ": not JSON: " + e.what());
    }
    if (!root.is_object()) refuse(source, "top level", "must be an object");
    FillScript script;
    for (const auto& [key, value] : root.items()) {
        bool known = key == "startSeconds" || key == "startSucceeds" || key == "userAge" || key == "eventSeconds";
        // The kinds are matched through kindName(), so this check and the reading loop below
        // accept the same keys.
        for (int k = 0; k < kAdKindCount; ++k) known = known || key == kindName(static_cast<AdKind>(k));
        if (!known) refuse(source, key, "is not a setting of the advert script");
    }
    script.startSeconds = seconds(root, "startSeconds", script.startSeconds, source, "top level");
    script.eventSeconds = seconds(root, "eventSeconds", script.eventSeconds, source, "top level");
    if (root.contains("startSucceeds")) {
        if (!root["startSucceeds"].is_boolean()) refuse(source, "startSucceeds", "must be true or false");
        script.startSucceeds = root["startSucceeds"].get<bool>();
    }
    if (root.contains("userAge")) {
        if (!root["userAge"].is_number_integer()) refuse(source, "userAge", "must be a whole number");
        script.userAge = root["userAge"].get<int>();
    }
    for (int k = 0; k < kAdKindCount; ++k) {
        const char* name = kindName(static_cast<AdKind>(k));
        // A kind the file leaves out keeps its default KindScript, and so do the single settings
        // left out of a kind that is present.
        if (root.contains(name)) script.kinds[k] = kindScript(root[name], source, name);
    }
    return script;
}

FillScript FillScript::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FillScriptError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

}  // namespace adsdk
