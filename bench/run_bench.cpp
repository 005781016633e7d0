// Frames of the real game during scripted runs: the frame loop (timers, tweens, the game's
// per-frame notification) plus drawing the stage as the program draws it, next to the drawing
// alone on the same frames, so the ratio shows what the game's logic costs. The player holds
// and lets go to keep the hero in the playfield, fires every second and takes the magnet now
// and then; a dead run is closed and a new one started. Countdowns and the player's own
// actions are not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "FrameTiming.h"
#include "RealGame.h"
#include "app/FrameRenderer.h"
#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameVars.h"
#include "game/ZPWeaponManager.h"

using namespace bench;

namespace {

// Plays the real game between frames, as a finger would.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(RealGame& game)
        : game_(game), framesPerSecond_(std::max(1, int(game.runtime().stage().frameRate()))) {}

    bool inPlay() const { return game_.global().playerIsPlaying; }
    int runsStarted() const { return runsStarted_; }
    // Of the runs that ended: how many fell off the bottom, and their mean distance.
    int falls() const { return falls_; }
    double metresPerEndedRun() const { return runsEnded_ ? double(metres_) / runsEnded_ : 0; }

    // Closes the run that ended, starts a new one and plays its countdown, each frame drawn.
    void startRun(FrameRenderer& frames) {
        if (runsStarted_ > 0) {
            noteEnd();
            ZPGameEvents::CLOSE_GAME_SESSION();
        }
        ZPGameEvents::START();
        ++runsStarted_;
        holding_ = false;
        frameInRun_ = 0;
        const int countdownFrames = int(kCountdownSeconds * framesPerSecond_);
        for (int i = 0; i < countdownFrames; ++i) {
            game_.runtime().runFrames(1);
            frames.renderFrame();
        }
    }

    // What the player does before the next frame.
    void act() {
        ++frameInRun_;
        steer();
        if (frameInRun_ % framesPerSecond_ == 0) shoot();
        // The magnet for ten seconds in every 30 s of play, taken again when a new run has
        // switched it off.
        ++playFrames_;
        const int second = playFrames_ / framesPerSecond_ % kSecondsPerMagnet;
        const bool wanted = second >= kMagnetFromSecond &&
                            second < kMagnetFromSecond + ZPGamePowers::durationPowerEffectMagnet;
        ZPGamePowers& powers = ZPGamePowers::getInstance();
        if (wanted != powers.heroPowerMagnetEffect) powers.enablePowerEffectMagnet(wanted);
    }

private:
    // The countdown calls its end 3 s after the start; a few frames more let the controls start.
    static constexpr double kCountdownSeconds = 3.1;
    static constexpr int kSecondsPerMagnet = 30;
    static constexpr int kMagnetFromSecond = 5;
    // Climbing while held, sinking when let go: hold low, let go high.
    static constexpr double kHoldBelowY = 400;
    static constexpr double kReleaseAboveY = 200;

    void steer() {
        const auto hero = ZPGameUtils::zpHeroPlayer();
        if (!hero) return;
        if (!holding_ && hero->y() > kHoldBelowY) {
            ZPGameEvents::DOWN();
            holding_ = true;
        } else if (holding_ && hero->y() < kReleaseAboveY) {
            ZPGameEvents::UP();
            holding_ = false;
        }
    }

    void noteEnd() {
        ++runsEnded_;
        metres_ += game_.global().traveledMeters;
        const auto hero = ZPGameUtils::zpHeroPlayer();
        if (hero && hero->y() > ZPGameVars::bottomGameOverLimitY) ++falls_;
    }

    // A tap on the weapon's finger, with the bullets topped up when they ran short.
    void shoot() {
        ZPConsumableItemsManager& items = ZPConsumableItemsManager::getInstance();
        if (items.getCountItemsBullets(true) < ZPWeaponManager::getRequiredBulletsCountForShoot()) {
            items.increaseCountItemsBullets(ZPConsumableItemsManager::NEW_ENTRY_COUNT_BULLETS);
        }
        items.onFingerClick0();
    }

    RealGame& game_;
    const int framesPerSecond_;
    int runsStarted_ = 0;
    int runsEnded_ = 0;
    int falls_ = 0;
    long metres_ = 0;
    int frameInRun_ = 0;
    int playFrames_ = 0;
    bool holding_ = false;
};

// Items of a run on stage now, all seven lists together.
std::size_t itemsInPlay() {
    const ZPGameVars& vars = ZPGameVars::getInstance();
    return vars.listItemsEnemy1.size() + vars.listItemsEnemy2.size() + vars.listItemsCoins.size() +
           vars.listItemsDiamonds.size() + vars.listItemsTreasureChest.size() +
           vars.listItemsExplosions.size() + vars.listItemsShootedBullets.size();
}

// ZP_BENCH_LOG names a file that gets the game's log lines, to see what the runs did.
void writeLogIfAsked(const std::vector<std::string>& lines) {
    const char* path = std::getenv("ZP_BENCH_LOG");
    if (!path) return;
    std::ofstream out(path);
    for (const std::string& line : lines) out << line << '\n';
}

// The real game with a scripted player and the program's frame renderer, played in rounds of
// frames a benchmark times.
struct ScriptedRuns {
    static constexpr int kFramesPerRound = 50;

    RealGame game;
    FrameRenderer frames{game.runtime().stage()};
    ScriptedPlayer player{game};

    // Plays kFramesPerRound frames per iteration, a new run started whenever one has ended;
    // `playFrame` plays one frame and answers the milliseconds it adds to the round, whose mean
    // is the iteration's time. False, the benchmark skipped, when the game could not be staged.
    template <typename PlayFrame>
    bool playRounds(benchmark::State& state, PlayFrame playFrame) {
        if (!game.ready()) {
            state.SkipWithError("the game's content could not be put on stage");
            return false;
        }
        for (auto _ : state) {
            double roundTotal = 0;
            for (int i = 0; i < kFramesPerRound; ++i) {
                if (!player.inPlay()) player.startRun(frames);
                player.act();
                roundTotal += playFrame();
            }
            state.SetIterationTime(roundTotal / kFramesPerRound / 1000);
        }
        return true;
    }
};

// Each iteration is 50 frames of play; every frame's time is kept. The iteration time is the
// mean whole frame; percentiles, the drawing alone and what the runs did are counters.
void gameRunFrame(benchmark::State& state) {
    ScriptedRuns runs;
    RealGame& game = runs.game;
    std::vector<double> whole, drawn, logics;
    std::size_t mostItems = 0, mostRootChildren = 0, magnetFrames = 0;
    const bool played = runs.playRounds(state, [&] {
        const double logic = millisecondsOf([&] { game.runtime().runFrames(1); });
        logics.push_back(logic);
        drawn.push_back(millisecondsOf([&] { runs.frames.renderFrame(); }));
        whole.push_back(logic + drawn.back());
        if (ZPGamePowers::getInstance().heroPowerMagnetEffect) ++magnetFrames;
        mostItems = std::max(mostItems, itemsInPlay());
        mostRootChildren =
            std::max(mostRootChildren, std::size_t(game.runtime().stage().root()->numChildren()));
        return whole.back();
    });
    if (!played) return;
    const ScriptedPlayer& player = runs.player;
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    const double wholeMedian = percentile(whole, 0.5);
    const double drawnMedian = percentile(drawn, 0.5);
    state.counters["frame_p50_ms"] = wholeMedian;
    state.counters["frame_p99_ms"] = percentile(whole, 0.99);
    state.counters["render_p50_ms"] = drawnMedian;
    state.counters["render_p99_ms"] = percentile(drawn, 0.99);
    state.counters["logic_p50_ms"] = percentile(logics, 0.5);
    state.counters["logic_p99_ms"] = percentile(logics, 0.99);
    state.counters["x_render"] = wholeMedian / drawnMedian;
    state.counters["runs"] = player.runsStarted();
    state.counters["frames_per_run"] = double(whole.size()) / player.runsStarted();
    state.counters["falls"] = player.falls();
    state.counters["metres_per_run"] = player.metresPerEndedRun();
    // The magnet's field is the dearest thing to draw; the share says how often it showed.
    state.counters["magnet_share"] = double(magnetFrames) / double(whole.size());
    state.counters["items_max"] = double(mostItems);
    state.counters["root_children_max"] = double(mostRootChildren);
    state.counters["fonts"] = game.loadedFonts();
    state.counters["log_lines"] = double(game.logLines().size());
    state.counters["load1"] = load[0];
    writeLogIfAsked(game.logLines());
}

BENCHMARK(gameRunFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// The per-frame walk of the display tree (nested clips to their next page) on the stage of a
// scripted run, against the whole simulated frame it is part of, nothing drawn. Between two frames
// the tree is walked once more and timed alone, so clips play a page further than in a real run;
// `walk_share` is the walk's median over the frame's median.
void gameFrameWalk(benchmark::State& state) {
    ScriptedRuns runs;
    std::vector<double> simulated, walks;
    const bool played = runs.playRounds(state, [&] {
        simulated.push_back(millisecondsOf([&] { runs.game.runtime().runFrames(1); }));
        const auto root = runs.game.runtime().stage().root();
        walks.push_back(millisecondsOf([&] { root->advanceFrame(); }));
        return simulated.back();
    });
    if (!played) return;
    const double frameMedian = percentile(simulated, 0.5);
    const double walkMedian = percentile(walks, 0.5);
    state.counters["frame_p50_us"] = frameMedian * 1000;
    state.counters["walk_p50_us"] = walkMedian * 1000;
    state.counters["walk_share"] = walkMedian / frameMedian;
    state.counters["runs"] = runs.player.runsStarted();
}

BENCHMARK(gameFrameWalk)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
