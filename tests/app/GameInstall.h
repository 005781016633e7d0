/*
 * Keeps a scratch folder with a settings file, a data folder and the current script, and runs the
 * program against them. Since the folder lives as long as the object, a second start finds the
 * store that the first one left; preset and savedStore write and read that store between runs. The
 * free functions below take apart what a run yields: its log into lines, and a request target into
 * its query parameters.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgramRun.h"

// One installation of the game on this machine: its data folder and a settings file that
// points the game at a backend of the test's choosing. Each start runs the program afresh.
class GameInstall {
public:
    static constexpr const char* kAppId = "testAppId0000000000000000000000000000000";
    static constexpr const char* kRestKey = "testRestKey00000000000000000000000000000";
    static constexpr const char* kMasterKey = "testMasterKey000000000000000000000000000";
    static constexpr const char* kSenderId = "123456789012";

    explicit GameInstall(const std::string& parseRoot) {
        // Production and development get the same keys, so the game reaches the test's backend
        // whichever set it picks.
        nlohmann::json keys = {{"parseRoot", parseRoot},
                               {"appId", kAppId},
                               {"restKey", kRestKey},
                               {"masterKey", kMasterKey}};
        nlohmann::json settings = {
            {"production", keys},
            {"development", keys},
            {"analyticsTrackingId", "UA-12345678-1"},
            {"iosLeaderboardId", "top_score"},
            {"pushSenderId", kSenderId},
            {"keyAffixes",
             {{"affix1", "aaaaaaaa"}, {"affix2", "bbbbbbbb"}, {"affix3", "cccccccccc"}}}};
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // any start.
        std::ofstream(settingsFile()) << settings.dump();
    }

    std::string dataDir() const { return dir_.file("data"); }
    std::string settingsFile() const { return dir_.file("settings.json"); }

    // The store as the previous run left it on disk.
    void preset(const nlohmann::json& store) const {
        // A stream does not create folders, and before the first run the data folder may not
        // exist.
        std::filesystem::create_directories(dataDir());
        std::ofstream(dataDir() + "/game.json") << store.dump();
    }
    nlohmann::json savedStore() const {
        std::ifstream in(dataDir() + "/game.json");
        // A missing or broken file gives a discarded value instead of an exception, so a test can
        // check for it.
        return nlohmann::json::parse(in, nullptr, false);
    }

    ProgramRun start(const std::vector<std::string>& commands,
                     const std::string& platform = "desktop",
                     const std::string& extraArgs = "") const {
        std::ofstream script(dir_.file("script"));
        for (const auto& c : commands) script << c << "\n";
        // Closed before the run, or the last commands could still be in the stream's buffer when
        // the program reads the script.
        script.close();
        // The shell splits this line into words, so extraArgs may hold several arguments.
        return ProgramRun::command(std::string(ZPCAT_EXE) + " --headless --seed 7 --platform " +
                                   platform + " --data-dir " + dataDir() + " --settings " +
                                   settingsFile() + " --script " + dir_.file("script") + " " +
                                   extraArgs);
    }

private:
    ScratchFolder dir_;
};

// The log's lines, one a line.
inline std::vector<std::string> logLines(const std::string& log) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Empty lines are kept: "a", two newlines and "b" give "a", "" and "b". A newline at the very
    // end adds no empty line.
    for (std::size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(log.substr(start, end - start));
    }
    if (start < log.size()) lines.push_back(log.substr(start));
    return lines;
}

// The index of the first line from `from` on that starts with the prefix; -1 when none does.
inline int lineStartingWith(const std::vector<std::string>& lines, const std::string& prefix,
                            int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        // Searching backwards from position 0 can match only at the start of the line, so the rest
        // is not scanned.
        if (lines[i].rfind(prefix, 0) == 0) return i;
    }
    return -1;
}

// The query of a request target, decoded.
inline std::map<std::string, std::string> queryOf(const std::string& target) {
    std::map<std::string, std::string> params;
    const std::size_t mark = target.find('?');
    if (mark == std::string::npos) return params;
    auto decode = [](const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // An escape needs two characters after the percent sign: "a%20b+c" becomes "a b c",
            // while a cut-off "%2" at the end stays as it is.
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i] == '+' ? ' ' : text[i];
            }
        }
        return out;
    };
    std::string rest = target.substr(mark + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string pair = rest.substr(0, amp);
        const std::size_t eq = pair.find('=');
        // Pairs are split before they are decoded, so an escaped separator stays in its value:
        // "a=1%262&b" gives a the value "1&2" and b an empty one. A repeated name keeps its last
        // value.
        params[decode(pair.substr(0, eq))] =
            eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
    }
    return params;
}
