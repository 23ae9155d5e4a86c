/*
 * Checks how advert scripts are read from JSON text or a file into a FillScript. One test reads a
 * partial script and looks at both given and defaulted values, one feeds in bad scripts and
 * compares the exact error messages, and one loads the default asset file.
 */
#include "services/ads/fill_script.h"

#include <gtest/gtest.h>

namespace {

using adsdk::AdKind;
using adsdk::FillScript;
using adsdk::LoadOutcome;

TEST(FillScript, ReadsEveryKindAndFillsWhatIsLeftOut) {
    FillScript script = FillScript::parse(R"({
        "startSeconds": 0.1, "startSucceeds": false, "userAge": 13, "eventSeconds": 0,
        "interstitial": {"loadSeconds": 1.5, "outcomes": ["no fill", "error", "fill"],
                         "showSeconds": 4, "closableAfterSeconds": 2}
    })",
                                          "script.json");
    EXPECT_DOUBLE_EQ(script.startSeconds, 0.1);
    EXPECT_FALSE(script.startSucceeds);
    EXPECT_EQ(script.userAge, 13);
    // Interstitial values come from the text; the banner is not mentioned there, so the checks on
    // it below see the defaults of 0.5 seconds and a single fill.
    const auto& interstitial = script.of(AdKind::Interstitial);
    EXPECT_DOUBLE_EQ(interstitial.loadSeconds, 1.5);
    EXPECT_EQ(interstitial.outcomes, (std::vector{LoadOutcome::NoFill, LoadOutcome::Error, LoadOutcome::Fill}));
    EXPECT_DOUBLE_EQ(interstitial.showSeconds, 4);
    EXPECT_DOUBLE_EQ(interstitial.closableAfterSeconds, 2);
    EXPECT_DOUBLE_EQ(script.of(AdKind::Banner).loadSeconds, 0.5);
    EXPECT_EQ(script.of(AdKind::Banner).outcomes, std::vector{LoadOutcome::Fill});
}

TEST(FillScript, RefusesBadScriptsNamingTheFileAndTheKey) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A message gives the file name, then the dotted path of the key, then the rule it broke. List
    // positions count from zero, so "maybe", the second outcome, is reported as outcomes[1].
    const Case cases[] = {
        {"[1]", "s.json: top level: must be an object"},
        {R"({"banners": {}})", "s.json: banners: is not a setting of the advert script"},
        {R"({"banner": {"loadSeconds": -1}})", "s.json: banner.loadSeconds: must be between 0 and 3600 seconds"},
        {R"({"banner": {"loadSeconds": "soon"}})", "s.json: banner.loadSeconds: must be a number of seconds"},
        {R"({"rewarded": {"outcomes": []}})", "s.json: rewarded.outcomes: must be a list of one or more outcomes"},
        {R"({"native": {"outcomes": ["fill", "maybe"]}})",
         "s.json: native.outcomes[1]: must be \"fill\", \"no fill\" or \"error\""},
        {R"({"native": {"colour": 1}})", "s.json: native.colour: is not a setting of an advert kind"},
        {R"({"startSucceeds": 1})", "s.json: startSucceeds: must be true or false"},
        {R"({"userAge": 1.5})", "s.json: userAge: must be a whole number"},
    };
    for (const Case& c : cases) {
        try {
            FillScript::parse(c.text, "s.json");
            // Reached only when parse did not throw; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const adsdk::FillScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Malformed JSON and an unreadable file must raise the same exception type as a bad setting,
    // so a caller needs one catch. Only the type is checked here, not the wording.
    EXPECT_THROW(FillScript::parse("{", "s.json"), adsdk::FillScriptError);
    EXPECT_THROW(FillScript::fromFile("/nonexistent/house_adverts.json"), adsdk::FillScriptError);
}

TEST(FillScript, TheDefaultFileFillsEverythingAfterHalfASecond) {
    // The macro must expand to a string holding the assets folder, without a trailing slash.
    FillScript script = FillScript::fromFile(std::string(BRANNOCK_ASSETS_DIR) + "/ads/house_adverts.json");
    EXPECT_TRUE(script.startSucceeds);
    // Goes through the kinds by index, and a failure prints that index to show which kind differs.
    for (int k = 0; k < adsdk::kAdKindCount; ++k) {
        EXPECT_DOUBLE_EQ(script.kinds[k].loadSeconds, 0.5) << k;
        EXPECT_EQ(script.kinds[k].outcomes, std::vector{LoadOutcome::Fill}) << k;
    }
}

}  // namespace
