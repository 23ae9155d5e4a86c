// The save file on disk: loading, keeping an unreadable file aside, atomic saving, crash safety.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "game/data/record/player_data_codec.h"
#include "game/data/save_file.h"

namespace {

namespace fs = std::filesystem;
using game::SaveFileLoad;

// Runs the save file functions against real files, with a temporary directory made before each
// fixture test and removed after it. Good, damaged, missing and unopenable files are tried, and
// the load status tells these cases apart. Damaged files go through a fixed order: load, keep
// aside, then save a fresh record, so that the old bytes survive under another name. The last test
// kills a saving process over and over and loads what is left. saveSaveFile returns an error or
// nothing, so ASSERT_FALSE on it means the save worked.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal; afterwards it holds the new directory's path.
        char pattern[] = "/tmp/brannock-save-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory_ = pattern;
        path_ = game::saveFilePath(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the call returns.
    void writeRaw(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string readRaw(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string directory_;
    std::string path_;
};

// The number goes into TotalCoin and into all fifty stars, so records made from different numbers
// differ in many places and a mix of two would match neither.
game::PlayerDataSerializeable recordWithCoins(std::int32_t coins) {
    game::PlayerDataSerializeable record;
    record.TotalCoin = coins;
    record.StarsList = std::vector<std::int32_t>(50, coins);
    record.PlayersList = std::vector<game::SCPlayerDataContainer>(8);
    return record;
}

TEST(SaveFilePaths, NamesAreAppendedUnchangedToTheDataDirectory) {
    EXPECT_EQ(game::saveFilePath("/data/app"), "/data/app/GameStateqmr.Gd");
    EXPECT_EQ(game::profilePicturePath("/data/app"), "/data/appprofile_pic.png");
    EXPECT_EQ(game::unreadableCopyPath("/data/app/GameStateqmr.Gd"), "/data/app/GameStateqmr.Gd.unreadable");
}

TEST_F(SaveFileTest, MissingFileIsMissingAndASavedRecordLoads) {
    EXPECT_EQ(game::loadSaveFile(path_).status, SaveFileLoad::Status::Missing);
    ASSERT_FALSE(game::saveSaveFile(path_, recordWithCoins(321)));
    const SaveFileLoad load = game::loadSaveFile(path_);
    ASSERT_EQ(load.status, SaveFileLoad::Status::Loaded) << load.error;
    EXPECT_EQ(load.record, recordWithCoins(321));
    for (const auto& entry : fs::directory_iterator(directory_))
        EXPECT_FALSE(game::isTemporaryFileOf(path_, entry.path().string())) << entry.path();
}

// What killed writes left beside the save is cleared away when the game first saves (a running
// copy's half-written file is left alone), and a stale file at a name this process could pick,
// longer than a record, is passed over: it never reaches the save.
TEST_F(SaveFileTest, AStaleTemporaryFileNeverReachesTheSave) {
    const std::string stale(64 * 1024, 'x');
    const std::string running = path_ + ".tmp.1.0";       // process 1 always runs
    const std::string gone = path_ + ".tmp.999999999.0";  // a process number no system hands out
    writeRaw(path_ + ".tmp", stale);                      // the name older builds used
    writeRaw(gone, stale);
    writeRaw(running, "half");
    ASSERT_FALSE(game::saveSaveFile(path_, recordWithCoins(7)));
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_EQ(readRaw(running), "half");

    for (int n = 0; n < 64; ++n)
        writeRaw(path_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(n), stale);
    ASSERT_FALSE(game::saveSaveFile(path_, recordWithCoins(8)));
    const std::string clean = directory_ + "/clean";
    fs::create_directory(clean);
    ASSERT_FALSE(game::saveSaveFile(game::saveFilePath(clean), recordWithCoins(8)));
    EXPECT_EQ(readRaw(path_), readRaw(game::saveFilePath(clean)));  // no stale tail
}

TEST_F(SaveFileTest, SuccessfulLoadLeavesTheFileUntouched) {
    ASSERT_FALSE(game::saveSaveFile(path_, recordWithCoins(5)));
    const std::string before = readRaw(path_);
    struct stat statBefore {};
    ASSERT_EQ(::stat(path_.c_str(), &statBefore), 0);
    ASSERT_EQ(game::loadSaveFile(path_).status, SaveFileLoad::Status::Loaded);
    struct stat statAfter {};
    ASSERT_EQ(::stat(path_.c_str(), &statAfter), 0);
    // A new inode number would mean the file was replaced, and a new modification time that it was
    // rewritten in place, even with the same bytes.
    EXPECT_EQ(statAfter.st_ino, statBefore.st_ino);
    EXPECT_EQ(statAfter.st_mtim.tv_nsec, statBefore.st_mtim.tv_nsec);
    EXPECT_EQ(statAfter.st_mtim.tv_sec, statBefore.st_mtim.tv_sec);
    EXPECT_EQ(readRaw(path_), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1);
}

TEST_F(SaveFileTest, UnreadableFilesAreKeptAsideAndReplacedByAFreshRecord) {
    std::mt19937 random(7);
    std::string noise(600, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::string truncated = [] {
        const auto bytes = game::writePlayerData(recordWithCoins(1));
        // Cutting at 100 is sure to lose data: the fifty stars alone take 200 bytes as Int32
        // values.
        return std::string(bytes.begin(), bytes.begin() + 100);
    }();
    const std::pair<const char*, std::string> contents[] = {
        {"zero-length file", ""},
        {"random bytes", noise},
        {"truncated save", truncated},
    };
    // Copies are numbered from 1, where the first has the plain ".unreadable" name and the second
    // ends in ".unreadable.2"; ++kept below gives the number due in this round.
    int kept = 0;
    for (const auto& [name, bytes] : contents) {
        writeRaw(path_, bytes);
        const SaveFileLoad load = game::loadSaveFile(path_);
        ASSERT_EQ(load.status, SaveFileLoad::Status::Unreadable) << name;
        EXPECT_NE(load.error.find("at byte"), std::string::npos) << name << ": " << load.error;
        EXPECT_EQ(readRaw(path_), bytes) << name << ": loading must not change the file";

        // Keeping aside has to come before the save, which would otherwise put the new record over
        // the damaged bytes.
        const game::KeptAside aside = game::keepUnreadableAside(path_);
        ASSERT_FALSE(aside.error) << name;
        EXPECT_EQ(aside.copy, game::unreadableCopyPath(path_, ++kept)) << name;
        ASSERT_FALSE(game::saveSaveFile(path_, recordWithCoins(100))) << name;
        EXPECT_EQ(readRaw(aside.copy), bytes) << name << ": the unreadable file is kept";
        EXPECT_EQ(game::loadSaveFile(path_).record, recordWithCoins(100)) << name;
    }
    EXPECT_EQ(readRaw(game::unreadableCopyPath(path_)), "") << "earlier copies stay as they were";
    EXPECT_EQ(readRaw(game::unreadableCopyPath(path_, 2)), noise);
}

TEST_F(SaveFileTest, KeepingAsideNeverReplacesWhatIsThereAndStopsWhenEveryPlaceIsTaken) {
    EXPECT_EQ(game::unreadableCopyPath(path_, 2), path_ + ".unreadable.2");
    fs::create_directory(game::unreadableCopyPath(path_));  // something else took the first place
    writeRaw(path_, "damaged 1");
    game::KeptAside aside = game::keepUnreadableAside(path_);
    ASSERT_FALSE(aside.error) << aside.error->message;
    EXPECT_EQ(aside.copy, game::unreadableCopyPath(path_, 2));
    EXPECT_TRUE(fs::is_directory(game::unreadableCopyPath(path_)));
    // Starts at 3 because the directory holds place 1 and "damaged 1" went to place 2.
    // keptUnreadableCopies is itself a usable number, so the loop includes it.
    for (int n = 3; n <= game::keptUnreadableCopies; ++n) {
        writeRaw(path_, "damaged " + std::to_string(n));
        ASSERT_EQ(game::keepUnreadableAside(path_).copy, game::unreadableCopyPath(path_, n));
    }
    writeRaw(path_, "one too many");
    // With all places taken the call reports an error instead of reusing the oldest one.
    aside = game::keepUnreadableAside(path_);
    ASSERT_TRUE(aside.error);
    EXPECT_NE(aside.error->message.find("is taken"), std::string::npos) << aside.error->message;
    EXPECT_EQ(readRaw(path_), "one too many") << "a file that cannot be kept stays where it is";
    EXPECT_EQ(readRaw(game::unreadableCopyPath(path_, 2)), "damaged 1");
    EXPECT_EQ(readRaw(game::unreadableCopyPath(path_, game::keptUnreadableCopies)),
              "damaged " + std::to_string(game::keptUnreadableCopies));
}

TEST_F(SaveFileTest, FailuresNameThePathAndLeaveNothingBehind) {
    const std::string nowhere = directory_ + "/no/such/dir/GameStateqmr.Gd";
    const auto failure = game::saveSaveFile(nowhere, recordWithCoins(1));
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->message.find(nowhere), std::string::npos) << failure->message;

    // If no error came back, value_or supplies a default FileError, whose message lacks the name,
    // and the check below fails instead of reading an empty optional.
    const std::string aside =
        game::keepUnreadableAside(directory_ + "/absent").error.value_or(game::FileError{}).message;
    EXPECT_NE(aside.find("absent"), std::string::npos) << aside;

    // Bytes that cannot be read are not bytes that do not decode: the file may be a good save.
    fs::create_directory(path_);  // a directory where the file should be
    SaveFileLoad load = game::loadSaveFile(path_);
    EXPECT_EQ(load.status, SaveFileLoad::Status::Inaccessible);
    EXPECT_NE(load.error.find("not a regular file"), std::string::npos) << load.error;
    fs::remove(path_);
    // Opening a pipe for reading normally blocks until a writer appears, so the loader must find
    // out what kind of file it has without waiting in open.
    ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);  // a pipe with no writer must not stall the load
    load = game::loadSaveFile(path_);
    EXPECT_EQ(load.status, SaveFileLoad::Status::Inaccessible);
    fs::remove(path_);
    if (::geteuid() != 0) {  // permissions do not stop the superuser
        ASSERT_FALSE(game::saveSaveFile(path_, recordWithCoins(3)));
        fs::permissions(path_, fs::perms::none);
        load = game::loadSaveFile(path_);
        EXPECT_EQ(load.status, SaveFileLoad::Status::Inaccessible);
        EXPECT_NE(load.error.find("opening"), std::string::npos) << load.error;
        fs::permissions(path_, fs::perms::owner_all);
    }
}

// A child saves two records in turn until it is killed at a random moment; whatever moment that
// is, the file must hold one of the two whole records.
TEST_F(SaveFileTest, KilledMidSaveTheFileHoldsTheOldOrTheNewRecord) {
    const auto oldRecord = recordWithCoins(1111);
    const auto newRecord = recordWithCoins(2222);
    ASSERT_FALSE(game::saveSaveFile(path_, oldRecord));
    std::mt19937 random(12345);
    int sawOld = 0, sawNew = 0;
    for (int kill = 0; kill < 250; ++kill) {
        // The child reports each finished save on a pipe; the parent lets one or two finish (so both
        // records really reach the file however slow the disk is), then kills it at a random moment
        // of the saves that follow.
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            for (int i = 0;; ++i) {
                // Even rounds write the new record and odd ones the old, so after one finished
                // save the file holds newRecord and after two oldRecord.
                game::saveSaveFile(path_, i % 2 ? oldRecord : newRecord);
                const char tick = 1;
                // _exit leaves the forked test process at once, without running exit handlers or
                // flushing buffers inherited from the parent.
                if (::write(done[1], &tick, 1) != 1) ::_exit(1);
            }
        }
        ::close(done[1]);
        const int finishedSaves = std::uniform_int_distribution<int>(1, 2)(random);
        for (int i = 0; i < finishedSaves; ++i) {
            char tick;
            // Blocks until a save has finished. With the parent's write end closed, a child that
            // died early ends the pipe and read returns 0, so the test fails rather than hangs.
            ASSERT_EQ(::read(done[0], &tick, 1), 1);
        }
        ::usleep(std::uniform_int_distribution<int>(0, 3000)(random));
        ::kill(child, SIGKILL);
        ::close(done[0]);
        int status = 0;
        // kill can return before the child is gone. Waiting makes certain that no save is still
        // running when the file is loaded, and reaps the process.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A kill may leave a temporary file behind, and the next round's child has to save in
        // spite of it.
        const SaveFileLoad load = game::loadSaveFile(path_);
        ASSERT_EQ(load.status, SaveFileLoad::Status::Loaded) << "after kill " << kill << ": " << load.error;
        ASSERT_TRUE(load.record == oldRecord || load.record == newRecord) << "after kill " << kill;
        (load.record == oldRecord ? sawOld : sawNew)++;
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);  // the children did get to replace the file
}

}  // namespace
