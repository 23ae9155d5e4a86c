// The game's command line: what it accepts, what it refuses and why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/brannock/options.h"

namespace app {
namespace {

// Calls the parser the way main would, with a program name in front, and returns its error, or
// nullopt when the arguments were accepted. The pointers are collected after the insert, because
// inserting may move the strings. They point into args, the function's own copy, which lives until
// the return. No null pointer closes the array, so the parser must go by the count.
std::optional<std::string> parse(std::vector<std::string> args, Options& options) {
    args.insert(args.begin(), "brannock");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), options);
}

// Each row pairs arguments with the complete message. The two long seeds lie one step outside the
// range: 18446744073709551616 is 2^64 and -9223372036854775809 is -2^63 - 1. Rows such as "--races
// 3" hold a good value and fail only because --autoplay is absent, while "--races 0 --autoplay"
// fails on the value itself.
TEST(CommandLine, BadValuesAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--autoplay=nan"}, "--autoplay=R needs a reaction time in seconds, 0 or more"},
        {{"--autoplay=inf"}, "--autoplay=R needs a reaction time in seconds, 0 or more"},
        {{"--autoplay=-0.5"}, "--autoplay=R needs a reaction time in seconds, 0 or more"},
        {{"--autoplay=fast"}, "--autoplay=R needs a reaction time in seconds, 0 or more"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number from -2^63 to 2^64 - 1"},
        {{"--seed", "-9223372036854775809"}, "--seed needs a whole number from -2^63 to 2^64 - 1"},
        {{"--seed", "1.5"}, "--seed needs a whole number from -2^63 to 2^64 - 1"},
        {{"--seed"}, "--seed needs a whole number from -2^63 to 2^64 - 1"},
        {{"--races", "3"}, "--races counts the bot's races: give --autoplay with it"},
        {{"--races", "0", "--autoplay"}, "--races needs a number of races, 1 or more"},
        {{"--level", "3"}, "--level picks the bot's first race: give --autoplay with it"},
        {{"--assets"}, "--assets needs a folder"},
        {{"--assets", ""}, "--assets needs a folder"},
        {{"--replay"}, "--replay needs a replay file"},
        {{"--ghost"}, "--ghost shows the bot its ghost: give --autoplay with it"},
        {{"--replay", "r.brr", "--autoplay"},
         "--replay plays the recorded race's own inputs: give it without --autoplay or --level"},
        {{"--level", "3", "--replay", "r.brr"},
         "--replay plays the recorded race's own inputs: give it without --autoplay or --level"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--autoplay-powerups=snow", "--autoplay"}, "--autoplay-powerups=P takes tornado, lightning or gorilla"},
        {{"--autoplay-powerups=", "--autoplay"}, "--autoplay-powerups=P takes tornado, lightning or gorilla"},
        {{"--autoplay-powerups"}, "--autoplay-powerups tells the bot what to press: give --autoplay with it"},
        {{"--window", "960"}, "--window needs a size such as 960x540"},
        {{"--window", "960x"}, "--window needs a size such as 960x540"},
        {{"--window", "10x10"}, "--window needs a size such as 960x540"},
    };
    for (const Case& c : cases) {
        // args[0] is read unchecked, so a new row needs at least one argument. The label shows the
        // first two at most.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        // Fresh options for each row, so that an --autoplay accepted in one row cannot satisfy the
        // check in another.
        Options options;
        // Wrapping the expected text in an optional compares the strings by content, and makes an
        // accepted command line, which gives nullopt, fail.
        EXPECT_EQ(parse(c.args, options), std::optional<std::string>(c.error));
    }
}

// A negative seed is stored as its two's complement bits: -1 becomes 2^64 - 1 and -2^63 becomes
// 2^63. So "-1" and "18446744073709551615" name the same seed.
TEST(CommandLine, SeedsTakeTheWholeSixtyFourBitRangeNegativeOnesIncluded) {
    struct Case {
        const char* text;
        uint64_t seed;
    } cases[] = {
        {"0", 0},           {"18446744073709551615", UINT64_MAX},
        {"-1", UINT64_MAX}, {"-9223372036854775808", uint64_t{1} << 63},
        {"42", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Options options;
        ASSERT_EQ(parse({"--seed", c.text}, options), std::nullopt);
        EXPECT_EQ(options.seed, c.seed);
    }
}

TEST(CommandLine, BotRunsAndAssetsFolderAreRead) {
    Options options;
    ASSERT_EQ(parse({"--races", "3", "--autoplay=0.25", "--assets", "/opt/brannock/assets"}, options), std::nullopt);
    EXPECT_TRUE(options.autoplay);
    // 0.25 has an exact binary form, so reading it as a float loses nothing.
    EXPECT_FLOAT_EQ(options.reactionSeconds, 0.25f);
    EXPECT_EQ(options.races, 3);
    EXPECT_EQ(options.assetsDirectory, "/opt/brannock/assets");
    // This is argv[0], the name that the parse helper puts in front.
    EXPECT_EQ(options.executable, "brannock");
    // Parses into the options already filled above. Only the window size is checked after this
    // second call.
    ASSERT_EQ(parse({"--window", "960x540"}, options), std::nullopt);
    EXPECT_EQ(options.windowWidth, 960);
    EXPECT_EQ(options.windowHeight, 540);
}

// The bare option means InTurn. That differs from "--autoplay-powerups=" with nothing after the
// sign, which the table of refused values holds.
TEST(CommandLine, PowerUpsNameTheBotsChoice) {
    const std::pair<const char*, BotPowerUps> cases[] = {
        {"--autoplay-powerups", BotPowerUps::InTurn},
        {"--autoplay-powerups=tornado", BotPowerUps::Tornado},
        {"--autoplay-powerups=lightning", BotPowerUps::Lightning},
        {"--autoplay-powerups=gorilla", BotPowerUps::Gorilla},
    };
    for (auto [arg, choice] : cases) {
        SCOPED_TRACE(arg);
        Options options;
        ASSERT_EQ(parse({"--autoplay", arg}, options), std::nullopt);
        EXPECT_EQ(options.powerUps, choice);
    }
    // Without the option the bot's choice stays at None, even with --autoplay given.
    Options none;
    ASSERT_EQ(parse({"--autoplay"}, none), std::nullopt);
    EXPECT_EQ(none.powerUps, BotPowerUps::None);
}

// The browser build reads the page address's query as this command line.
TEST(QueryOptions, QueryBecomesCommandLineArguments) {
    // A named value becomes two arguments, "races=2" giving "--races" and "2". For autoplay it
    // stays joined as "--autoplay=0.3", the form the command line takes, since --autoplay can also
    // stand alone. In values a '+' becomes a space and %2F a slash.
    struct Case {
        const char* query;
        std::vector<std::string> arguments;
    } cases[] = {
        {"", {}},
        {"?", {}},
        {"?autoplay=0.3&races=2&seed=7&level=3", {"--autoplay=0.3", "--races", "2", "--seed", "7", "--level", "3"}},
        {"autoplay", {"--autoplay"}},                           // no '?', and a bare flag
        {"?autoplay=&headless", {"--autoplay", "--headless"}},  // an empty value is a flag
        {"?&&races=1&", {"--races", "1"}},                      // empty pieces are skipped
        {"?=5&races=1", {"--races", "1"}},                      // so is a value without a name
        {"?data-dir=%2Ftmp%2Fmy+saves", {"--data-dir", "/tmp/my saves"}},
        {"?scene=a%2", {"--scene", "a%2"}},  // a broken escape stays as written
        {"?scene=%zz", {"--scene", "%zz"}},
        {"?seed=1=2", {"--seed", "1=2"}},  // only the first '=' splits
    };
    for (const Case& c : cases) EXPECT_EQ(argumentsFromQuery(c.query), c.arguments) << c.query;
}

// Runs a query through both steps, argumentsFromQuery and then parseOptions, so an address meets
// the same checks and messages as a typed command.
TEST(QueryOptions, PageAddressOptionsAreCheckedAsOnTheCommandLine) {
    Options options;
    ASSERT_EQ(parse(argumentsFromQuery("?autoplay=0.3&races=2&seed=7&level=3"), options), std::nullopt);
    EXPECT_TRUE(options.autoplay);
    EXPECT_FLOAT_EQ(options.reactionSeconds, 0.3f);
    EXPECT_EQ(options.races, 2);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.level, 3);

    // "races=" turns into a bare --races with no value behind it, so it gets the same message as
    // 0. In "autoplay=+0.3" the plus decodes to a space, and the parser refuses " 0.3" because of
    // that leading space.
    const std::pair<const char*, const char*> refused[] = {
        {"?autoplay&races=0", "--races needs a number of races, 1 or more"},
        {"?autoplay&races=", "--races needs a number of races, 1 or more"},
        {"?autoplay=fast", "--autoplay=R needs a reaction time in seconds, 0 or more"},
        {"?autoplay=+0.3", "--autoplay=R needs a reaction time in seconds, 0 or more"},
        {"?speed=2", "unknown option --speed"},
    };
    for (const auto& [query, message] : refused) {
        Options refusedOptions;
        // An accepted query would give nullopt, and value_or turns that into readable text for the
        // failure message.
        EXPECT_EQ(parse(argumentsFromQuery(query), refusedOptions).value_or("(accepted)"), message) << query;
    }
}

}  // namespace
}  // namespace app
