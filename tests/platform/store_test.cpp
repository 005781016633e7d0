/*
 * Exercises the JSON stores on a real scratch folder, and the lookup of the default data folder. A
 * typical store test opens a store by name, changes its data(), calls flush(), then drain(), and
 * reads the file back from disk. The order matters: flush() can return true for a write that later
 * fails, and drain() brings that result. The log sink installed by the fixture lets tests count
 * complaints as well as check files. Where a test needs another user or a sudden death, it forks a
 * child and judges it by its exit status or by the file it leaves.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DefaultDataDir.h"
#include "platform/store/StoreDirectory.h"
#include "support/ScratchFolder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives an empty string for a file that cannot be opened, so a missing file and an empty one look
// alike here; tests that care check existence or names separately.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Follows links, and masks off the file type bits so that only permissions remain: a regular
// file's 0100600 comes back as 0600. A failed stat is recorded as a test failure and gives 0, as
// info starts zeroed.
unsigned modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Directory iteration has no defined order, so the names are sorted to let tests compare them with
// a fixed list.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh data folder per test, and the log lines written meanwhile.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the path is set; the folder is not created. Tests that plant files first must
        // create it themselves, and others rely on its absence.
        dir_ = root_.path() / "data";
        setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    // The sink captures this, so it must be gone before the fixture is destroyed.
    void TearDown() override { setLogSink(nullptr); }

    ScratchFolder root_;
    fs::path dir_;
    std::vector<std::string> logLines_;
};

TEST_F(StoreTest, EveryValueKindSurvivesFlushAndReopen) {
    const nlohmann::json values = {
        {"int", 42},
        {"negative", -7},
        {"biggest", std::numeric_limits<std::uint64_t>::max()},
        {"smallest", std::numeric_limits<std::int64_t>::min()},
        {"fraction", 0.1},
        {"text", "quote \" backslash \\ newline \n tab \t kot 猫"},
        {"empty text", ""},
        {"yes", true},
        {"no", false},
        {"nothing", nullptr},
        {"nested", {{"level", {{"deeper", {1, "two", 3.5, nullptr, false}}}}}},
        {"empty object", nlohmann::json::object()},
        {"empty list", nlohmann::json::array()},
    };
    {
        // The inner scope destroys both store and directory before the reopening below, so the
        // values compared there must come from the file and not from a store still in memory.
        StoreDirectory stores(dir_);
        std::shared_ptr<Store> store = stores.open("settings");
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->file(), dir_ / "settings.json");
        store->data() = values;
        ASSERT_TRUE(store->flush());
        ASSERT_TRUE(stores.drain());
    }
    StoreDirectory reopened(dir_);
    std::shared_ptr<Store> store = reopened.open("settings");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->data(), values);
    // JSON equality converts between number kinds, so a value that came back as a rounded double
    // could still pass the comparison above. Reading it as an unsigned integer checks the full 64
    // bits.
    EXPECT_EQ(store->data()["biggest"].get<std::uint64_t>(),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(StoreTest, SameNameGivesSameStoreAndBadNamesGiveNone) {
    StoreDirectory stores(dir_);
    std::shared_ptr<Store> first = stores.open("scores");
    ASSERT_NE(first, nullptr);
    first->data()["best"] = 10;
    // Compares pointers, not contents: two openings of one name must share one object, or each
    // could overwrite what the other saved.
    EXPECT_EQ(stores.open("scores"), first);
    EXPECT_NE(stores.open("settings"), first);
    // Covers the empty name, leading dots, path separators and whitespace, so no name can lead out
    // of the data folder or to a hidden file.
    for (const char* name : {"", ".hidden", "..", "../escape", "a/b", "with space", "tab\t"}) {
        EXPECT_EQ(stores.open(name), nullptr) << '"' << name << '"';
    }
}

TEST_F(StoreTest, MissingFileStartsEmptyWithoutComplaint) {
    StoreDirectory stores(dir_);
    std::shared_ptr<Store> store = stores.open("fresh");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->data(), nlohmann::json::object());
    EXPECT_TRUE(logLines_.empty());
    EXPECT_FALSE(fs::exists(dir_)) << "opening alone must not write anything";
}

// Each parameter is the complete content of a save file that must be treated as corrupt.
class CorruptStoreFileTest : public StoreTest, public ::testing::WithParamInterface<std::string> {};

// Follows one bad file through its whole life: moved aside with its bytes intact, reported in a
// single log line that names both paths, then replaced by a new save that leaves the copy alone.
TEST_P(CorruptStoreFileTest, IsMovedAsideKeptAndTheStoreStartsEmpty) {
    const std::string bytes = GetParam();
    fs::create_directories(dir_);
    writeFile(dir_ / "save.json", bytes);

    StoreDirectory stores(dir_);
    std::shared_ptr<Store> store = stores.open("save");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->data(), nlohmann::json::object());

    const std::vector<std::string> names = namesIn(dir_);
    ASSERT_EQ(names.size(), 1u);
    const std::string& aside = names.front();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the prefix is left open.
    EXPECT_EQ(aside.rfind("save.json.corrupt-", 0), 0u) << aside;
    EXPECT_EQ(readFile(dir_ / aside), bytes);

    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find((dir_ / "save.json").string()), std::string::npos) << logLines_[0];
    EXPECT_NE(logLines_[0].find(aside), std::string::npos) << logLines_[0];

    // The game writes its defaults next; they replace the bad file, the kept copy stays.
    store->data()["volume"] = 0.5;
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(stores.drain());
    EXPECT_EQ(nlohmann::json::parse(readFile(dir_ / "save.json")), store->data());
    EXPECT_EQ(readFile(dir_ / aside), bytes);
}

// Being valid JSON is not enough: the list, the number, the text and null all parse, yet a store
// must hold an object at the top. The last value passes its length because a string built from the
// bare literal would end at the first zero byte and repeat the empty case.
INSTANTIATE_TEST_SUITE_P(Contents, CorruptStoreFileTest,
                         ::testing::Values(std::string("{\"volume\": 0."), std::string(""),
                                           std::string("[1, 2, 3]"), std::string("42"),
                                           std::string("\"text\""), std::string("null"),
                                           std::string("{\"a\": 1} trailing"),
                                           std::string("{\"bad\": \"\xff\xfe\"}"),
                                           std::string("\0\0\0\0", 4)));

// A store nested this deep inside one key; the game's own are a few levels deep.
std::string nestedStore(int depth) {
    // A depth of 2 gives {"deep": [[]]}, so the surrounding object adds one level to the count.
    return "{\"deep\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST_F(StoreTest, NestingBeyondTheBoundIsCorruptAndWithinItIsKept) {
    fs::create_directories(dir_);
    // The second round overwrites the file saved by the first, and a new StoreDirectory in each
    // round makes sure the file is read again. Depth 20 must load; depth 100000 must be refused
    // without exhausting the stack.
    for (const int depth : {20, 100000}) {
        writeFile(dir_ / "save.json", nestedStore(depth));
        StoreDirectory stores(dir_);
        std::shared_ptr<Store> store = stores.open("save");
        ASSERT_NE(store, nullptr);
        const bool kept = depth == 20;
        EXPECT_EQ(store->data().empty(), !kept) << depth;
        // Checked before the flush below, which puts a save.json back in both rounds.
        EXPECT_EQ(fs::exists(dir_ / "save.json"), kept) << depth;
        // Saving a value must work whatever the file held.
        store->data()["level"] = depth;
        ASSERT_TRUE(store->flush());
        ASSERT_TRUE(stores.drain());
        EXPECT_EQ(nlohmann::json::parse(readFile(dir_ / "save.json"))["level"], depth);
    }
}

// What stands where the store file should be, made in an existing folder.
struct NotAFile {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything; all they get
    // is the path to occupy.
    void (*make)(const fs::path& file);
};

class StoreInPlaceOfAFile : public StoreTest, public ::testing::WithParamInterface<NotAFile> {};

// Opening must also return at all: a pipe without a writer blocks a plain open for reading, and a
// read of /dev/zero never reaches an end.
TEST_P(StoreInPlaceOfAFile, IsMovedAsideAndSavingWorks) {
    fs::create_directories(dir_);
    const fs::path file = dir_ / "save.json";
    GetParam().make(file);

    StoreDirectory stores(dir_);
    std::shared_ptr<Store> store = stores.open("save");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->data(), nlohmann::json::object());
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("moved it to"), std::string::npos) << logLines_[0];

    store->data()["level"] = 1;
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(stores.drain());
    // Looks at the entry itself without following links, so a save written through a leftover link
    // would not pass as a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(nlohmann::json::parse(readFile(file))["level"], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StoreInPlaceOfAFile,
    ::testing::Values(
        NotAFile{"Folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
        NotAFile{"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
        NotAFile{"LinkToADevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        NotAFile{"DanglingLink", [](const fs::path& f) { fs::create_symlink("nowhere", f); }},
        NotAFile{"FileOfEightMiB",
                 [](const fs::path& f) {
                     // Well-formed JSON with an object at the top, 8388619 bytes long: 8 << 20 for
                     // the padding and 11 around it. Size is thus the only reason to move it
                     // aside.
                     writeFile(f, "{\"pad\": \"" + std::string(8 << 20, 'x') + "\"}");
                 }}),
    [](const auto& c) { return std::string(c.param.name); });

// A save that cannot be read (here: another user's file) is no evidence of corruption: it stays
// where it is, untouched, and the game plays on with its defaults without saving over it.
TEST_F(StoreTest, UnreadableFileStaysInPlaceAndIsNeverWrittenOver) {
    fs::create_directories(dir_);
    const fs::path file = dir_ / "save.json";
    const std::string saved = "{\"max_score\": 500}";
    writeFile(file, saved);
    chmod(file.c_str(), 0600);
    // Root reads every file, so the reading side runs as the unprivileged user in a child.
    const bool root = geteuid() == 0;
    if (root) {
        fs::permissions(root_.path(), fs::perms::owner_all | fs::perms::others_exec);
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec);
    } else {
        // Without root there is no other user to switch to, so the owner's own read permission is
        // taken away instead.
        chmod(file.c_str(), 0);
    }
    // Assertions made in the child would not reach the parent's results, so the child reports
    // through its exit code, with a different number for each step that can fail.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && setuid(65534) != 0) _exit(10);
        std::vector<std::string> lines;
        // The fork gave the child its own copy of the fixture's memory, so lines logged there
        // never show up in the parent's logLines_; the child collects and checks its own.
        setLogSink([&lines](const std::string& line) { lines.push_back(line); });
        StoreDirectory stores(dir_);
        std::shared_ptr<Store> store = stores.open("save");
        if (!store || !store->data().empty()) _exit(11);
        store->data()["max_score"] = 0;
        // The refusal has to come from flush() itself, as the store holds defaults that would wipe
        // out the real save.
        if (store->flush()) _exit(12);
        stores.drain();
        if (lines.size() != 1 || lines[0].find("cannot be read") == std::string::npos ||
            lines[0].find(file.string()) == std::string::npos) {
            _exit(13);
        }
        // Every way out of the child uses _exit, which skips destructors and exit handlers;
        // otherwise the child could run the fixture's cleanup and the rest of the test program a
        // second time.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user switch, 11 values, 12 saved, 13 log";
    // Gives the owner read access again so that the parent can compare the bytes.
    chmod(file.c_str(), 0600);
    EXPECT_EQ(readFile(file), saved);
    EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"save.json"});
}

// A temp file left as a folder or a link (by hand or by another program) is cleared away, so
// it cannot make every later save fail; the link's target is left alone.
TEST_F(StoreTest, LeftoverTempThatIsNoFileDoesNotStopSaving) {
    fs::create_directories(dir_);
    const fs::path elsewhere = root_.path() / "elsewhere.txt";
    writeFile(elsewhere, "not the game's");
    // Asks the code under test for the temp name, so the obstacles stand exactly where the next
    // save will write.
    const fs::path temp = atomicTempPath(dir_ / "save.json");
    const std::vector<std::function<void()>> obstacles = {
        [&] { fs::create_directories(temp / "inside"); },
        [&] { fs::create_symlink(elsewhere, temp); },
        [&] { fs::create_symlink("nowhere", temp); },
    };
    // Rises with every round, so a file left by the previous round cannot pass for a successful
    // save.
    int level = 0;
    for (const auto& makeObstacle : obstacles) {
        makeObstacle();
        StoreDirectory stores(dir_);
        std::shared_ptr<Store> store = stores.open("save");
        store->data()["level"] = ++level;
        ASSERT_TRUE(store->flush());
        EXPECT_TRUE(stores.drain()) << level;
        EXPECT_EQ(nlohmann::json::parse(readFile(dir_ / "save.json"), nullptr, false)["level"],
                  level);
        // Examines the link itself; a check that follows links would call a dangling one absent
        // although it is still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << level;
        // Clears the spot even after a failed round, so the next obstacle can be created.
        fs::remove_all(temp);
    }
    EXPECT_EQ(readFile(elsewhere), "not the game's");
}

// The two corruptions follow each other closely, so the name of the second copy must differ from
// the first even within a short time.
TEST_F(StoreTest, RepeatedCorruptionKeepsEveryCopy) {
    fs::create_directories(dir_);
    for (const std::string bytes : {"first broken", "second broken"}) {
        writeFile(dir_ / "save.json", bytes);
        StoreDirectory stores(dir_);
        ASSERT_NE(stores.open("save"), nullptr);
    }
    std::vector<std::string> kept;
    for (const std::string& name : namesIn(dir_)) kept.push_back(readFile(dir_ / name));
    // Sorted by content, because the order of the copies' names need not be the order in which
    // they were made.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first broken", "second broken"}));
}

// Two folder levels are missing here, and both must come out private, not just the innermost.
TEST_F(StoreTest, FileIsUserOnlyAndMissingFoldersAreCreatedPrivate) {
    const fs::path nested = dir_ / "deeper";
    StoreDirectory stores(nested);
    std::shared_ptr<Store> store = stores.open("settings");
    store->data()["name"] = "cat";
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(stores.drain());
    EXPECT_EQ(modeOf(dir_), 0700u);
    EXPECT_EQ(modeOf(nested), 0700u);
    EXPECT_EQ(modeOf(store->file()), 0600u);
}

TEST_F(StoreTest, SavingNarrowsTheModeOfAnOlderWideFile) {
    fs::create_directories(dir_);
    writeFile(dir_ / "settings.json", "{\"name\": \"cat\"}");
    // Set explicitly because the mode of a newly written file depends on the umask.
    chmod((dir_ / "settings.json").c_str(), 0644);
    StoreDirectory stores(dir_);
    std::shared_ptr<Store> store = stores.open("settings");
    EXPECT_EQ(store->data()["name"], "cat");
    // No value was changed, yet the flush must still leave the file with the narrow mode.
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(stores.drain());
    EXPECT_EQ(modeOf(store->file()), 0600u);
}

// Lowers the largest file this process may write for one scope; a write beyond it fails with
// EFBIG, for root as for anyone.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process,
        // while ignoring it turns an oversized write into an error code.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        // Lowers the soft limit only. The hard limit stays as it was, so the destructor can raise
        // the soft one again without privileges.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~ScopedFileSizeLimit() {
        // Undone in reverse, so the signal is still ignored for as long as the low limit applies.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST_F(StoreTest, FailedWriteKeepsTheOldFileAndIsReported) {
    StoreDirectory stores(dir_);
    std::shared_ptr<Store> store = stores.open("save");
    store->data()["level"] = 1;
    ASSERT_TRUE(store->flush());
    ASSERT_TRUE(stores.drain());
    const std::string good = readFile(store->file());

    store->data()["level"] = 2;
    // Makes the new content larger than the 1024 bytes allowed below, while the old file stays
    // well under them.
    store->data()["pad"] = std::string(4096, 'x');
    {
        // The limit holds for the whole process, whichever thread does the writing. The drain has
        // to stay inside this scope, or the queued write might run after the limit is lifted and
        // succeed.
        ScopedFileSizeLimit limit(1024);
        EXPECT_TRUE(store->flush());
        EXPECT_FALSE(stores.drain());
    }
    EXPECT_EQ(readFile(store->file()), good);
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find(atomicTempPath(store->file()).string()), std::string::npos)
        << logLines_[0];
    EXPECT_TRUE(stores.poll()) << "a failure is reported once";
    EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"save.json"});

    // The store kept its values through the failure, so a second flush without any new change
    // saves level 2.
    ASSERT_TRUE(store->flush());
    EXPECT_TRUE(stores.drain());
    EXPECT_EQ(nlohmann::json::parse(readFile(store->file()))["level"], 2);
}

TEST_F(StoreTest, FailedRenameLeavesNoTempFile) {
    StoreDirectory stores(dir_);
    // Opened before the folder is put in place, so that opening does not find it and move it
    // aside; the obstacle then meets the save at its last step.
    std::shared_ptr<Store> store = stores.open("save");
    ASSERT_NE(store, nullptr);
    // A non-empty folder in the file's place cannot be renamed over.
    fs::create_directories(store->file() / "inside");
    store->data()["level"] = 1;
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(stores.drain());
    EXPECT_EQ(logLines_.size(), 1u);
    // The one name left is the obstructing folder, which shows that the temp file was removed.
    EXPECT_EQ(namesIn(dir_), std::vector<std::string>{"save.json"});
}

// A path below a regular file can never become a folder. This failure shows in flush() itself,
// before anything is queued, so drain() has nothing to report.
TEST_F(StoreTest, FlushFailsWhenTheFolderCannotBeCreated) {
    writeFile(root_.path() / "plain-file", "not a folder");
    StoreDirectory stores(root_.path() / "plain-file" / "data");
    std::shared_ptr<Store> store = stores.open("save");
    ASSERT_NE(store, nullptr);
    store->data()["level"] = 1;
    EXPECT_FALSE(store->flush());
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("plain-file"), std::string::npos) << logLines_[0];
    EXPECT_TRUE(stores.drain()) << "nothing was queued";
}

// Loading would treat a top-level list as corrupt, so flush() must refuse to write one; no file
// may appear.
TEST_F(StoreTest, FlushRefusesValuesThatAreNoObject) {
    StoreDirectory stores(dir_);
    std::shared_ptr<Store> store = stores.open("save");
    store->data() = nlohmann::json::array({1, 2});
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(logLines_.size(), 1u);
    EXPECT_TRUE(stores.drain());
    EXPECT_FALSE(fs::exists(store->file()));
}

TEST_F(StoreTest, KillAtAnyInstantLeavesAWholeFile) {
    // Big enough that a kill usually lands inside a write; the length of "pad" follows "n", so a
    // file mixing two versions shows.
    auto contents = [](int n) {
        // The length repeats every 97 versions: n = 1 and n = 98 both have 200001 padding
        // characters, but differ in "n". The parent can rebuild the exact text from the number it
        // reads.
        return "{\"n\":" + std::to_string(n) + ",\"pad\":\"" + std::string(200000 + n % 97, 'x') +
               "\"}";
    };
    fs::create_directories(dir_);
    const fs::path file = dir_ / "save.json";
    std::string error;
    // Puts version 0 in place first, so a child killed before its first replacement still leaves a
    // whole file to read.
    ASSERT_TRUE(replaceFileAtomically(file, contents(0), error)) << error;

    int seenNewer = 0;
    for (int round = 0; round < 30; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string childError;
            // Runs until it is killed, so the child never goes on into the parent's part of the
            // test.
            for (int n = 1;; ++n) replaceFileAtomically(file, contents(n), childError);
        }
        // Shifts the kill from 1000 microseconds in round 0 to 29913 in round 29, so it falls at
        // different points of the write.
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + 997 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Besides reaping the child, this makes sure it is gone before the file is read, so
        // nothing replaces the file during the check.
        waitpid(child, &status, 0);

        const std::string saved = readFile(file);
        // With exceptions turned off, broken text gives a discarded value, which is not an object,
        // and the assertion below can report the round and size.
        const nlohmann::json parsed = nlohmann::json::parse(saved, nullptr, false);
        ASSERT_TRUE(parsed.is_object()) << "round " << round << ", " << saved.size() << " bytes";
        const int n = parsed["n"].get<int>();
        EXPECT_EQ(saved, contents(n)) << "round " << round;
        // The file carries over between rounds, so this counts rounds that found something newer
        // than version 0, not rounds whose own child got a file in place.
        if (n > 0) ++seenNewer;
    }
    EXPECT_GT(seenNewer, 0) << "the writer never got a file in place";
}

// Nothing is drained between the flushes, so many can be pending at once across two stores.
// Intermediate states may be lost, but the last one of each must reach its file: 500 for scores
// and 498, the last multiple of 3, for settings.
TEST_F(StoreTest, ManyFlushesEndWithTheLastStateOfEachStore) {
    StoreDirectory stores(dir_);
    std::shared_ptr<Store> scores = stores.open("scores");
    std::shared_ptr<Store> settings = stores.open("settings");
    for (int i = 1; i <= 500; ++i) {
        scores->data()["best"] = i;
        ASSERT_TRUE(scores->flush());
        if (i % 3 == 0) {
            settings->data()["volume"] = i;
            ASSERT_TRUE(settings->flush());
        }
    }
    ASSERT_TRUE(stores.drain());
    EXPECT_EQ(nlohmann::json::parse(readFile(scores->file()))["best"], 500);
    EXPECT_EQ(nlohmann::json::parse(readFile(settings->file()))["volume"], 498);
    EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"scores.json", "settings.json"}));
}

TEST_F(StoreTest, ClosingTheDirectoryWritesWhatIsQueued) {
    std::shared_ptr<Store> kept;
    {
        // There is no drain in this scope on purpose; the destructor alone has to get the queued
        // save onto the disk.
        StoreDirectory stores(dir_);
        std::shared_ptr<Store> store = stores.open("save");
        store->data()["level"] = 3;
        ASSERT_TRUE(store->flush());
        kept = stores.open("other");
    }
    EXPECT_EQ(nlohmann::json::parse(readFile(dir_ / "save.json"))["level"], 3);

    // A store held past its directory still saves, once it is released.
    kept->data()["level"] = 4;
    ASSERT_TRUE(kept->flush());
    // The file is read straight after this, so releasing the last reference must finish the write
    // before it returns.
    kept.reset();
    EXPECT_EQ(nlohmann::json::parse(readFile(dir_ / "other.json"))["level"], 4);
}

// Sets or clears environment variables for one scope.
class ScopedEnv {
public:
    // A null value clears the variable, while an empty string sets it to empty; the tests below
    // need both. The name is kept as a pointer, so it must outlive the object, as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may become invalid once the
        // variable is changed. An empty optional records that the variable was not set.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDirTest, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An unset, empty or relative XDG_DATA_HOME falls back to the folder under HOME; only an
    // absolute path is used.
    const Case cases[] = {
        {"/xdg/data", "/home/cat", "/xdg/data/zpcat"},
        {nullptr, "/home/cat", "/home/cat/.local/share/zpcat"},
        {"", "/home/cat", "/home/cat/.local/share/zpcat"},
        {"relative/data", "/home/cat", "/home/cat/.local/share/zpcat"},
    };
    for (const Case& c : cases) {
        // Both guards end with each pass, so a case starts from the original environment and not
        // from the previous case's values.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), std::optional<fs::path>(c.expected))
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
    }
}

// The folder found depends on the account running the test, so only its form is checked: present,
// absolute and ending in the program's own folder name.
TEST(DefaultDataDirTest, WithoutHomeAsksTheUserDatabase) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const std::optional<fs::path> dir = defaultDataDir();
    ASSERT_TRUE(dir.has_value());
    EXPECT_TRUE(dir->is_absolute()) << *dir;
    EXPECT_EQ(dir->filename(), "zpcat");
}

}  // namespace
}  // namespace platform
