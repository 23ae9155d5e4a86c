// The page address's query reads as the command line does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/brannock/options.h"

namespace {

struct QueryCase {
    const char* query;
    std::vector<std::string> arguments;
};

TEST(QueryOptions, QueryBecomesCommandLineArguments) {
    const QueryCase cases[] = {
        {"", {}},
        {"?", {}},
        {"?autoplay=0.3&races=2&seed=7&level=3", {"--autoplay=0.3", "--races", "2", "--seed", "7", "--level", "3"}},
        {"autoplay", {"--autoplay"}},                       // no '?' and a bare flag
        {"?autoplay=&headless", {"--autoplay", "--headless"}},  // an empty value is a flag
        {"?&&races=1&", {"--races", "1"}},                  // empty pieces are skipped
        {"?=5&races=1", {"--races", "1"}},                   // so is a value without a name
        {"?data-dir=%2Ftmp%2Fmy+saves", {"--data-dir", "/tmp/my saves"}},
        {"?scene=a%2", {"--scene", "a%2"}},                  // a broken escape stays as written
        {"?scene=%zz", {"--scene", "%zz"}},
        {"?seed=1=2", {"--seed", "1=2"}},                    // only the first '=' splits
    };
    for (const auto& c : cases) EXPECT_EQ(app::argumentsFromQuery(c.query), c.arguments) << c.query;
}

app::Options parsedFromQuery(const std::string& query, std::optional<std::string>& error) {
    std::vector<std::string> arguments = app::argumentsFromQuery(query);
    std::vector<char*> argv{const_cast<char*>("brannock")};
    for (auto& argument : arguments) argv.push_back(argument.data());
    app::Options options;
    error = app::parseOptions(static_cast<int>(argv.size()), argv.data(), options);
    return options;
}

TEST(QueryOptions, PageAddressSetsTheBotRaceCountSeedAndLevel) {
    std::optional<std::string> error;
    app::Options options = parsedFromQuery("?autoplay=0.3&races=2&seed=7&level=3", error);
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(options.autoplay);
    EXPECT_FLOAT_EQ(options.reactionSeconds, 0.3f);
    EXPECT_EQ(options.races, 2);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.level, 3);
}

TEST(QueryOptions, BadQueriesGetTheCommandLineMessages) {
    const std::pair<const char*, const char*> cases[] = {
        {"?races=0", "--races needs a number of races, 1 or more"},
        {"?races=", "--races needs a number of races, 1 or more"},
        {"?autoplay=fast", "--autoplay=R needs a reaction time in seconds, 0 or more"},
        {"?autoplay=+0.3", "--autoplay=R needs a reaction time in seconds, 0 or more"},
        {"?speed=2", "unknown option --speed"},
    };
    for (const auto& [query, message] : cases) {
        std::optional<std::string> error;
        parsedFromQuery(query, error);
        EXPECT_EQ(error.value_or("(accepted)"), message) << query;
    }
}

}  // namespace
