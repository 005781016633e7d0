#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Random.h"
#include "platform/app/Stage.h"
#include "platform/display/Library.h"
#include "platform/native/NativeRegistry.h"
#include "platform/net/HttpClient.h"
#include "platform/sound/SoundSystem.h"
#include "platform/store/StoreDirectory.h"
#include "platform/time/Clock.h"
#include "platform/time/ManualClock.h"
#include "platform/time/TimerManager.h"
#include "platform/tween/Tweener.h"

namespace platform {

struct RuntimeOptions {
    // The manual clock moves only when told to: seconds of play run in microseconds.
    bool manualClock = false;
    // With manualClock: `pumpRealtime` steps the manual clock one frame at a time as the real
    // clock reaches each frame's time, so the game sees the times a driver script replays. Its
    // wall clock starts at the real one and is set to it again when it falls a second behind.
    bool stepsInRealTime = false;
    // The clock the real-time loop (`pumpRealtime`) reads; null for the system clock. Tests give
    // one they move themselves. With manualClock it only paces the steps (stepsInRealTime).
    std::shared_ptr<Clock> clock;
    // No audio device at all; playbacks are still timed and recorded.
    bool silentSound = false;
    std::filesystem::path dataDir;
    std::uint64_t seed = 0;
    std::string manufacturer;
    int stageWidth = 1136;
    int stageHeight = 640;
    double frameRate = 60;
};

// Everything the game stands on, owned in one place, and the loop that drives it. Within a
// frame the order is fixed: timers due, network replies and native status events, tweens,
// nested clip animations, then the per-frame notification; drawing follows.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The program's runtime; there is one at a time.
    static Runtime& current();
    static bool exists();

    const Clock& clock() const { return *clock_; }
    std::uint64_t seed() const { return options_.seed; }
    // Null unless the runtime runs on the manual clock.
    ManualClock* manualClock() { return manual_; }
    TimerManager& timers() { return timers_; }
    Tweener& tweens() { return tweens_; }
    SoundSystem& sound() { return sound_; }
    StoreDirectory& stores() { return stores_; }
    HttpClient& http() { return http_; }
    NativeRegistry& native() { return native_; }
    Stage& stage() { return stage_; }
    Application& application() { return application_; }
    Random& random() { return random_; }
    Library& library() { return library_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Timers due by now, network replies, native status events and failed saves.
    void serviceBetweenFrames();
    // One frame at the current time.
    void runFrame();
    // Real time: everything due by now, and the frame if its time has come; true when a frame
    // ran (so the caller draws it). With stepsInRealTime, the manual clock's next frame step.
    bool pumpRealtime();
    // Real milliseconds until pumpRealtime has a frame to run (infinite while frames stop on
    // the real clock).
    double msUntilNextFrame() const;
    // With stepsInRealTime: the frame steps taken so far (each is `runFrames(1)`), and the wall
    // clock set again after the game fell behind real time.
    std::uint64_t realTimeSteps() const { return realTimeSteps_; }
    void onWallClockSet(std::function<void(double unixTime)> listener) {
        wallClockSet_ = std::move(listener);
    }
    // Manual clock: runs everything due within the next `ms` in time order, frames included.
    void advanceManual(double ms);
    // Manual clock: runs until `count` more frames have run; while the frame rate is 0, time
    // moves by as many frame lengths with no frames.
    void runFrames(int count);
    double nextFrameAtMs() const;

private:
    static Runtime* current_;
    RuntimeOptions options_;
    std::shared_ptr<Clock> clock_;
    ManualClock* manual_ = nullptr;
    std::filesystem::path dataDir_;
    TimerManager timers_;
    Tweener tweens_;
    SoundSystem sound_;
    StoreDirectory stores_;
    HttpClient http_;
    NativeRegistry native_;
    Stage stage_;
    Application application_;
    Random random_;
    Library library_;
    // Frames fall at whole multiples of the frame length after a base time, so long runs do not
    // drift; a change of frame rate starts a new base.
    void followFrameRate(double nowMs);
    bool stepInRealTime();
    // One frame length of the manual clock: the next frame, or time alone while frames stop.
    void stepOneFrame();
    // With stepsInRealTime: the real clock, and when on it the next step is due.
    std::shared_ptr<Clock> pace_;
    double nextStepAtMs_ = 0;
    std::uint64_t realTimeSteps_ = 0;
    std::function<void(double)> wallClockSet_;
    double frameBaseMs_ = 0;
    double frameBaseRate_ = 0;
    std::uint64_t framesSinceBase_ = 0;
};

}  // namespace platform
