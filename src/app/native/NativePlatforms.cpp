/*
 * Prepares the simulated device and registers a factory for each native half its platform has.
 * Factories capture shared services or a copied setup, so what halves have in common outlives a
 * single half. One generator, started from the given seed, supplies the utility seed first and the
 * platform's identifiers after it, so the order of draws decides their values. The factories also
 * hold the runtime by reference and must not be used after it is gone.
 */
#include "app/native/NativePlatforms.h"

#include <cstdlib>
#include <memory>
#include <random>

#include "ZPGooglePlayServices/ZPGooglePlayServices.h"
#include "ZPUtilityMobile/ZPUtilityMobile.h"
#include "app/FrameRenderer.h"
#include "app/native/AnalyticsHalf.h"
#include "app/native/AppIdentity.h"
#include "app/native/DesktopUtilityHalf.h"
#include "app/native/SimulatedGameCenterHalf.h"
#include "app/native/SimulatedPlayServicesHalf.h"
#include "app/native/SimulatedRemoteNotifierHalf.h"
#include "common/ios/GameCenterManager.h"
#include "common/ios/RemoteNotifier.h"
#include "utility/ZPGoogleAnalytics.h"

namespace {

const AppIdentity APP{"ZP Cat", ZP_APP_VERSION, "com.quillmar.zpcat"};

// Random characters from an alphabet, the same for the same seed.
std::string randomText(std::mt19937_64& random, const std::string& alphabet, int length) {
    // Both bounds are inclusive, hence the minus one. The alphabet must not be empty, or the
    // unsigned size would wrap around.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (int i = 0; i < length; ++i) text += alphabet[pick(random)];
    return text;
}

std::shared_ptr<platform::BitmapData> captureStage(platform::Runtime& runtime) {
    FrameRenderer frames(runtime.stage());
    const platform::BitmapData& frame = frames.renderFrame();
    // The renderer is local and its frame is reached by reference, so the caller gets pixels of
    // its own.
    auto copy = std::make_shared<platform::BitmapData>(frame.width(), frame.height(), false);
    copy->copyPixels(frame, frame.rect(), {0, 0}, false);
    return copy;
}

void registerIosHalves(platform::Runtime& runtime, std::mt19937_64& random) {
    auto gameCenter = std::make_shared<SimulatedGameCenterHalf::Service>();
    const char* user = std::getenv("USER");
    // This draw comes before the device token's; swapping them would change both for a given seed.
    // An unset or empty USER gives the name "Player".
    gameCenter->devicePlayer = {"G:" + randomText(random, "0123456789", 10),
                                user && *user ? user : "Player"};
    runtime.native().registerHalf(GameCenterManager::Extension::ID, [&runtime, gameCenter] {
        return std::make_shared<SimulatedGameCenterHalf>(
            gameCenter, [&runtime] { return runtime.clock().unixTime(); });
    });
    // A device token as iOS reports it: 32 bytes in upper-case hexadecimal.
    const std::string deviceToken = randomText(random, "0123456789ABCDEF", 64);
    runtime.native().registerHalf(RemoteNotifier::Extension::ID, [deviceToken] {
        return std::make_shared<SimulatedRemoteNotifierHalf>(deviceToken);
    });
}

void registerAndroidHalves(platform::Runtime& runtime, std::mt19937_64& random) {
    auto playServices = std::make_shared<SimulatedPlayServicesHalf::Service>();
    playServices->leaderboardId = "CgkI8qLnqfIZEAIQAQ";
    playServices->leaderboardName = "High scores";
    // A registration token as Cloud Messaging gives it: mixed case, to be stored as it is.
    playServices->pushToken =
        "APA91b" +
        randomText(random, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 134);
    runtime.native().registerHalf(ZPGooglePlayServices::EXTENSION_ID, [playServices] {
        return std::make_shared<SimulatedPlayServicesHalf>(playServices);
    });
}

}  // namespace

void registerNativeHalves(platform::Runtime& runtime, const std::string& platform, bool headless,
                          std::uint64_t seed) {
    std::mt19937_64 random(seed);
    DesktopUtilityHalf::Setup utility;
    utility.appVersion = APP.version;
    utility.headless = headless;
    utility.sharesFolder = runtime.dataDir() / "shares";
    // Nothing is rendered at registration; the stage is drawn when a share asks for it.
    utility.captureScreen = [&runtime] { return captureStage(runtime); };
    // Drawn before the platform's own values, so one seed gives the utility half the same random
    // sequence on each platform.
    utility.seed = random();
    // Each half is made from a copy of this setup and so starts its sequence from the same seed.
    runtime.native().registerHalf(ZPUtilityMobile::EXTENSION_ID, [utility] {
        return std::make_shared<DesktopUtilityHalf>(utility);
    });
    auto analytics = std::make_shared<AnalyticsHalf::Service>();
    analytics->hitsFile = runtime.dataDir() / "analytics.jsonl";
    analytics->app = APP;
    analytics->unixTime = [&runtime] { return runtime.clock().unixTime(); };
    runtime.native().registerHalf(ZPGoogleAnalytics::Extension::ID, [analytics] {
        return std::make_shared<AnalyticsHalf>(analytics);
    });
    // Other names, "desktop" among them, add nothing to the two halves registered above.
    if (platform == "ios") registerIosHalves(runtime, random);
    if (platform == "android") registerAndroidHalves(runtime, random);
}
