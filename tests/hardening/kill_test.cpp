#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../app/GameInstall.h"
#include "../platform/support/RefusingLoopbackPort.h"

using nlohmann::json;

namespace {

constexpr int kRounds = 300;
// Long enough that most kills land while runs are played and saved.
constexpr int kLongestLifeMs = 600;
constexpr int kMsBetweenCommands = 2;

// Runs of the real game, one after another: each starts, spends every kind of item, dies,
// spends a life, dies again and is closed with its records. Every spend and every close
// flushes the store.
std::vector<std::string> playScript() {
    std::vector<std::string> script = {"state", "frames 30"};
    for (int run = 0; run < 40; ++run) {
        for (const char* line : {"tap mess_zp.btn_home_start",
                                 "tap mess_zp.btn_play_again",
                                 "ms 3400",
                                 "key 1",
                                 "key 2",
                                 "key 3",
                                 "key 4",
                                 "key 5",
                                 "state",
                                 "keydown space",
                                 "frames 40",
                                 "keyup space",
                                 "frames 500",
                                 "ms 1600",
                                 "tap continueGameMenu.btnContinueUsingLife",
                                 "ms 3400",
                                 "frames 500",
                                 "ms 1600",
                                 "tap continueGameMenu.btnCloseGameSession",
                                 "state"}) {
            script.push_back(line);
        }
    }
    return script;
}

// The program reading driver commands from a pipe; its answers go to `out`.
struct RunningGame {
    pid_t pid = -1;
    int commands = -1;
};

RunningGame startGame(const GameInstall& install, const std::string& out, int seed) {
    std::vector<std::string> words = {
        ZPCAT_EXE,    "--headless",      "--seed",     std::to_string(seed),
        "--data-dir", install.dataDir(), "--settings", install.settingsFile()};
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int toGame[2];
    if (pipe(toGame) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        const int answers = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(toGame[0], STDIN_FILENO);
        dup2(answers, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        close(toGame[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(toGame[0]);
    return {pid, toGame[1]};
}

// Hands the commands over one at a time, a few milliseconds apart as a player's inputs would
// come, until the program's life is over.
void playUntil(const RunningGame& game, const std::vector<std::string>& script,
               std::chrono::steady_clock::time_point end) {
    for (const std::string& line : script) {
        if (std::chrono::steady_clock::now() >= end) return;
        const std::string text = line + "\n";
        if (write(game.commands, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kMsBetweenCommands));
    }
}

// The answers a killed program wrote; its last line may be cut short.
std::vector<json> answersIn(const std::string& file) {
    std::ifstream in(file);
    std::vector<json> answers;
    for (std::string line; std::getline(in, line);) {
        answers.push_back(json::parse(line, nullptr, false));
    }
    if (!answers.empty() && answers.back().is_discarded()) answers.pop_back();
    return answers;
}

}  // namespace

// The program killed at random instants while it plays and saves, a few hundred times on one
// data folder: afterwards every store file is whole, and the next start finds what the killed
// program had shown, or the state one flush before.
TEST(KillDuringSaves, EveryStoreStaysWholeAndNoCountGoesBackMoreThanOneFlush) {
    // A program that died early must fail the test, not end it by a write to its pipe.
    signal(SIGPIPE, SIG_IGN);
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    GameInstall install(backend.url("/1/"));
    const std::vector<std::string> script = playScript();
    const std::string out = install.dataDir() + "-answers";

    std::mt19937 random(12);
    std::uniform_int_distribution<int> lifeMs(0, kLongestLifeMs);
    const std::vector<std::string> records = {"p_times", "max_score", "max_meters", "max_av_enemy1",
                                              "max_av_enemy2"};
    json onDisk = json::object();
    int lastShownPlayed = -1;
    std::string installationId;
    int kills = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(lifeMs(random));
        const RunningGame game = startGame(install, out, round);
        ASSERT_GT(game.pid, 0);
        playUntil(game, script, end);
        std::this_thread::sleep_until(end);
        kill(game.pid, SIGKILL);
        close(game.commands);
        int status = 0;
        ASSERT_EQ(waitpid(game.pid, &status, 0), game.pid);
        if (WIFSIGNALED(status)) ++kills;

        std::vector<json> states;
        for (const json& answer : answersIn(out)) {
            ASSERT_TRUE(answer.is_object()) << "round " << round;
            if (answer.contains("zpGlobal")) states.push_back(answer);
        }
        if (!states.empty()) {
            // The first state shows what this start read from the disk. The killed program had
            // shown a play count; between that answer and the kill at most one more run started,
            // and at most its last flush was lost.
            const int played = states.front()["zpGlobal"]["playedTimes"];
            if (lastShownPlayed >= 0) {
                EXPECT_GE(played, lastShownPlayed - 1) << "round " << round;
                EXPECT_LE(played, lastShownPlayed + 1) << "round " << round;
            }
            for (const auto& [kind, count] : states.front()["counts"].items()) {
                EXPECT_GE(count.get<int>(), 0) << kind << ", round " << round;
            }
            lastShownPlayed = states.back()["zpGlobal"]["playedTimes"];
        }

        std::error_code none;
        for (const auto& entry : std::filesystem::directory_iterator(install.dataDir(), none)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const json saved = json::parse(in, nullptr, false);
            ASSERT_TRUE(saved.is_object()) << entry.path() << ", round " << round;
        }
        const json saved = install.savedStore();
        if (!saved.is_object()) continue;  // killed before the first save
        // On disk the play count and the records never go down, and the id stays.
        for (const std::string& key : records) {
            EXPECT_GE(saved.value(key, 0), onDisk.value(key, 0)) << key << ", round " << round;
            onDisk[key] = std::max(saved.value(key, 0), onDisk.value(key, 0));
        }
        if (installationId.empty()) installationId = saved.value("inst_id", "");
        if (saved.contains("inst_id")) {
            EXPECT_EQ(saved["inst_id"], installationId) << round;
        }
    }
    const int diskPlayedTimes = onDisk.value("p_times", 0);
    std::cout << "kill -9: " << kills << " kills in " << kRounds << " starts; " << diskPlayedTimes
              << " runs counted on disk\n";
    EXPECT_GT(kills, kRounds / 2) << "most starts must be killed, not finish";
    EXPECT_GT(diskPlayedTimes, kRounds / 4) << "the kills must land while runs are played";
    std::filesystem::remove(out);
}
