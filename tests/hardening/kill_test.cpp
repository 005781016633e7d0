#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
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
constexpr int kLongestLifeMs = 400;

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

pid_t startGame(const GameInstall& install, const std::string& script, const std::string& out,
                int seed) {
    std::vector<std::string> words = {ZPCAT_EXE,    "--headless",
                                      "--seed",     std::to_string(seed),
                                      "--data-dir", install.dataDir(),
                                      "--settings", install.settingsFile(),
                                      "--script",   script};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int answers = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(answers, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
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

// The item counts and the play count a state answer shows.
std::map<std::string, int> countsOf(const json& state) {
    std::map<std::string, int> counts;
    for (const auto& [kind, count] : state["counts"].items()) counts[kind] = count;
    counts["playedTimes"] = state["zpGlobal"]["playedTimes"];
    return counts;
}

}  // namespace

// The program killed at random instants while it plays and saves, a few hundred times on one
// data folder: afterwards every store file is whole, and the next start finds what the killed
// program had shown, or the state one flush before.
TEST(KillDuringSaves, EveryStoreStaysWholeAndNoCountGoesBackMoreThanOneFlush) {
    platform::test::RefusingLoopbackPort backend;
    ASSERT_TRUE(backend.bound());
    GameInstall install(backend.url("/1/"));
    const std::string script = install.dataDir() + "-script";
    const std::string out = install.dataDir() + "-answers";
    {
        std::ofstream file(script);
        for (const std::string& line : playScript()) file << line << "\n";
    }

    std::mt19937 random(12);
    std::uniform_int_distribution<int> lifeMs(0, kLongestLifeMs);
    std::map<std::string, std::pair<int, int>> shownRange;  // per count: least and most shown
    std::string installationId;
    int kills = 0;
    int diskPlayedTimes = 0;
    for (int round = 0; round < kRounds; ++round) {
        const pid_t game = startGame(install, script, out, round);
        ASSERT_GT(game, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(lifeMs(random)));
        kill(game, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        if (WIFSIGNALED(status)) ++kills;

        const std::vector<json> answers = answersIn(out);
        std::vector<json> states;
        for (const json& answer : answers) {
            ASSERT_TRUE(answer.is_object()) << "round " << round;
            if (answer.contains("zpGlobal")) states.push_back(answer);
        }
        // The first state shows what this start read from the disk.
        if (!states.empty()) {
            for (const auto& [name, count] : countsOf(states.front())) {
                if (!shownRange.contains(name)) continue;
                const auto [least, most] = shownRange[name];
                EXPECT_GE(count, least - (name == "playedTimes" ? 1 : 0))
                    << name << ", round " << round;
                EXPECT_LE(count, most) << name << ", round " << round;
            }
            shownRange.clear();
            for (const json& state : states) {
                for (const auto& [name, count] : countsOf(state)) {
                    auto [it, fresh] = shownRange.try_emplace(name, count, count);
                    it->second.first = std::min(it->second.first, count);
                    it->second.second = std::max(it->second.second, count);
                }
            }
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
        // The play count on disk never goes down, and the installation keeps its id.
        const int played = saved.value("p_times", 0);
        EXPECT_GE(played, diskPlayedTimes) << "round " << round;
        diskPlayedTimes = std::max(diskPlayedTimes, played);
        if (installationId.empty()) installationId = saved.value("inst_id", "");
        if (saved.contains("inst_id")) {
            EXPECT_EQ(saved["inst_id"], installationId) << round;
        }
    }
    std::cout << "kill -9: " << kills << " kills in " << kRounds << " starts; " << diskPlayedTimes
              << " runs counted on disk\n";
    EXPECT_GT(kills, kRounds / 2) << "most starts must be killed, not finish";
    EXPECT_GT(diskPlayedTimes, kRounds / 4) << "the kills must land while runs are played";
    std::filesystem::remove(script);
    std::filesystem::remove(out);
}
