// The game's log lines: all of them, word for word, in the data directory's log file; on the
// console only the warnings and errors, unless --verbose asks for every line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/brannock/log_routing.h"
#include "tests/support/run_command.h"

namespace {

// Splits at each newline. The newline that ends the last line adds no entry, so "a\nb\n" gives two
// lines and an empty text gives none, while a blank line in the middle is kept as an empty string.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Reads through stream buffer iterators, so spaces and newlines come through unskipped. A file
// that cannot be opened gives an empty string, and the caller's comparison then fails.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process id in the name keeps test processes running side by side out of each other's folder.
// Tests within one process share the path, so each must start from an emptied folder.
struct LogFolder : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brannock-log-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(LogFolder, EachLevelGoesToTheFileAndToItsConsole) {
    struct Case {
        bool verbose;
        const char* debugConsole;
        const char* alertConsole;
    };
    // Only the debug console differs between the rows: errors and warnings reach the alert
    // console, and the file gets all three lines, with or without verbose.
    const Case cases[] = {
        {false, "", "Exception in Racer.update: boom\nThe save file could not be written: full\n"},
        {true, "Ping Time: 12\n", "Exception in Racer.update: boom\nThe save file could not be written: full\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verbose ? "verbose" : "normal");
        std::ostringstream debug, alert;
        {
            // The routing lives only inside this block, so the checks below look at the streams
            // and the file after it has been destroyed.
            app::LogRouting routing((folder / "brannock.log").string(), c.verbose, debug, alert);
            routing.install();
            engine::Log::write("Ping Time: 12");
            engine::Log::error("Exception in Racer.update: boom");
            engine::Log::warning("The save file could not be written: full");
        }
        EXPECT_EQ(debug.str(), c.debugConsole);
        EXPECT_EQ(alert.str(), c.alertConsole);
        // Both rows log to the same path and expect exactly three lines, so a new routing has to
        // start the file afresh: appending would leave six after the second row.
        EXPECT_EQ(fileText(folder / "brannock.log"),
                  "Ping Time: 12\nException in Racer.update: boom\nThe save file could not be written: full\n");
    }
    // Gone, the routing gave the log back: a capture sees the lines again.
    engine::LogCapture capture;
    engine::Log::write("after");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"after"});
}

TEST_F(LogFolder, ALogFileThatCannotBeOpenedIsSaidOnceAndTheConsoleStillHearsWarnings) {
    std::ostringstream debug, alert;
    const std::string path = (folder / "no such folder" / "brannock.log").string();
    // This routing is never installed. The lines are handed to it directly, so the global log
    // plays no part here.
    app::LogRouting routing(path, false, debug, alert);
    routing.write(engine::LogLevel::Debug, "Difference: 0");
    routing.write(engine::LogLevel::Warning, "Window: sound is off (no device)");
    // Two lines were written but the complaint about the file stands once, ahead of the warning.
    // The debug line shows nowhere, as verbose is off.
    EXPECT_EQ(alert.str(), "brannock: the log file " + path +
                               " cannot be written: No such file or directory\nWindow: sound is off (no device)\n");
    EXPECT_EQ(debug.str(), "");
}

// A headless run: the console is quiet and the file holds the diagnostics; with --verbose the
// console shows exactly the file's lines.
TEST_F(LogFolder, TheGameKeepsEveryLineInItsLogFileAndPrintsThemOnlyWhenVerbose) {
    // Ends with "--data-dir " so that each run can append a folder of its own.
    const std::string run = std::string(BRANNOCK_GAME) + " --headless --frames 30 --ping-address 127.0.0.1" +
                            " --probe-url http://127.0.0.1:9/ --data-dir ";
    // Joining stderr to stdout lets one string hold both consoles.
    const test::CommandResult quiet = test::runCommand(run + (folder / "quiet").string() + " 2>&1");
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    const std::vector<std::string> kept = linesOf(fileText(folder / "quiet" / "brannock.log"));
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(std::find(kept.begin(), kept.end(), "Difference: 0"), kept.end())
        << fileText(folder / "quiet" / "brannock.log");
    // Searches for the bare prefix, so a difference of any value on the quiet console fails the
    // test.
    EXPECT_EQ(quiet.output.find("Difference: "), std::string::npos) << quiet.output;

    const test::CommandResult verbose = test::runCommand(run + (folder / "verbose").string() + " --verbose 2>&1");
    ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
    // The host's own messages ("brannock: ...") are its own, not log lines.
    std::vector<std::string> logged;
    // rfind with position 0 can match only at the start, so this is a "starts with" test: a log
    // line with "brannock: " further along is kept.
    for (const std::string& line : linesOf(verbose.output))
        if (line.rfind("brannock: ", 0) != 0) logged.push_back(line);
    // Compares whole vectors, so the order and the number of repeated lines must agree too.
    EXPECT_EQ(logged, linesOf(fileText(folder / "verbose" / "brannock.log")));
}

}  // namespace
