#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/app/Stage.h"
#include "platform/display/Clip.h"
#include "platform/events/EventDispatcher.h"
#include "platform/store/Store.h"

namespace platform {
class ContentResources;
}

// The application's one global object: the state of the current run, the platform flag, the
// device information, the store "game" and the operations on them. Building it starts the
// application's services.
class ZPGlobal : public platform::EventDispatcher {
public:
    using Text = std::optional<std::string>;
    // Receives the final state of an installation sync.
    using SyncCallback = std::function<void(int state)>;

    static constexpr const char* ZP_INT_SRD_OBJ_KEY_MAX_SCORE = "max_score";
    static constexpr const char* ZP_INT_SRD_OBJ_KEY_MAX_TRAVELED = "max_meters";
    static constexpr const char* ZP_INT_SRD_OBJ_KEY_AVOIDED_ENEMY_1 = "max_av_enemy1";
    static constexpr const char* ZP_INT_SRD_OBJ_KEY_AVOIDED_ENEMY_2 = "max_av_enemy2";
    static constexpr const char* ZP_INT_SRD_OBJ_KEY_PLAYED_TIMES = "p_times";
    static constexpr const char* ZP_INT_SRD_OBJ_KEY_SOUND_STATE = "volume";
    static constexpr const char* ZP_INT_SRD_OBJ_KEY_FINGERPRINT_POSITION = "finger_ctrl_position";

    static constexpr int ZP_INSTALLATION_SYNC_STATE_IDLE = 0;
    static constexpr int ZP_INSTALLATION_SYNC_STATE_SUCCESS = 1;
    static constexpr int ZP_INSTALLATION_SYNC_STATE_FAILED = 2;
    static constexpr int ZP_INSTALLATION_SYNC_STATE_RUNNING = 3;

    static constexpr int ZP_FRAME_HOME_PAGE = 1;
    static constexpr int ZP_FRAME_NEW_GAME_PAGE = 2;
    static constexpr int ZP_FRAME_HOW_TO_PAGE = 3;
    static constexpr int ZP_FRAME_SETTINGS_PAGE = 5;

    static constexpr const char* GA_VIEW_HOME_PAGE = "Home Page";
    static constexpr const char* GA_VIEW_NEW_GAME_PAGE = "New Game Page";
    static constexpr const char* GA_VIEW_PLAYING_PAGE = "Playing Page";
    static constexpr const char* GA_VIEW_HOW_TO_PAGE = "HowToPlay Page";
    static constexpr const char* GA_VIEW_SETTINGS_PAGE = "Settings Page";
    static constexpr const char* GA_EVENT_CATEGORY_GAME = "Game event";
    static constexpr const char* GA_EVENT_ACTION_NEW_PLAY = "New game started";
    static constexpr const char* GA_EVENT_ACTION_GAME_OVER = "Player hero is dead";
    static constexpr const char* GA_EVENT_ACTION_CONTINUE_WITH_LIFE =
        "Continue game session using life item";
    static constexpr const char* GA_EVENT_ACTION_LABEL_SCORE = "Score";

    // The first call builds the global object with the root clip and runs the start-up
    // sequence; later calls ignore their arguments. The font registry loads its fonts from
    // fontResources (none: the fonts stay empty).
    static ZPGlobal& getInstance(std::shared_ptr<platform::Clip> currentTimeline = nullptr,
                                 const platform::ContentResources* fontResources = nullptr);
    // Whether the global object has been built (content made before start-up asks this).
    static bool exists();
    // Only for tests: a global object that has opened its store and started nothing else.
    static ZPGlobal& createWithStoreOnlyForTests();

    bool isIos() const { return isIosEnvironment; }

    // Sounds. A name of none plays nothing; so does a sound the library lacks.
    void playSound(const Text& linkingSoundName, double volume = 0.7, double startOffsetMs = 120);
    // Fades every sound in or out and remembers the choice.
    void enableSound(bool enable);
    bool isApplicationSoundEnabled() const;

    // The store and the player's records.
    void initShareGameObject();
    void setPlayedTimes(int times = 0, bool flushOnDisk = true);
    void increasePlayedTimes();
    void setMaxScore(int score = 0, bool flushOnDisk = true);
    void updateMaxScoreIfNeeded(bool flushOnDisk = true);
    void setMaxTraveledMeters(int meters = 0, bool flushOnDisk = true);
    void updateMaxTraveledMetersIfNeeded(bool flushOnDisk = true);
    void setMaxAvoidedEnemy1(int enemy1 = 0, bool flushOnDisk = true);
    void updateMaxAvoidedEnemy1_IfNeeded(bool flushOnDisk = true);
    void setMaxAvoidedEnemy2(int enemy2 = 0, bool flushOnDisk = true);
    void updateMaxAvoidedEnemy2_IfNeeded(bool flushOnDisk = true);
    void changeFingerprintGameControllerPositionState(bool bottomRight = true);
    bool isFingerprintGameControllerOnRight() const;

    // Text cipher: AES-128-CBC under a fresh IV, stored as Base64 of IV + ciphertext. The key is
    // 32 hex digits, or any text whose MD5 digest is used when applyMD5onKey. Every failure is
    // none.
    static Text getMD5FromString(const Text& text);
    static Text encryptString(const Text& plainText, const Text& keyText,
                              bool applyMD5onKey = false);
    static Text decryptString(const Text& cipherText, const Text& keyText,
                              bool applyMD5onKey = false);

    // Installation identity.
    Text getLocalParseInstallationId(bool generateIfDoesNotExist = false,
                                     bool flushEventually = false);
    void setLocalParseInstallationId(const Text& newInstallationId = std::nullopt,
                                     bool flush = false);
    Text getLocalParseInstallationObjectId() const;
    void setLocalParseInstallationObjectId(const Text& newObjectId = std::nullopt,
                                           bool flush = false);

    // Installation record on the backend and push registration.
    void syncParseInstallation(const SyncCallback& callbackOnCompleted = nullptr);
    Text currentPushToken() const;
    nlohmann::json getExtraInstallationParams(bool includeGCM = false) const;

    // Sends the score (the run's playerScore when negative) to the platform's leaderboard.
    void sendHighscoreToGameCenter(double score = -1);

    // Menu pages. gotoPage shows a page of the clip (the menu clip by default), remembers the
    // page it left (or, with hideOnGoingToBack, that going back hides the clip) and raises
    // "ZP_ON_MENU_PAGE_CHANGED". A page of 0 or less, or no clip, changes nothing.
    void gotoPage(int pageFrame, std::shared_ptr<platform::Clip> targetClip = nullptr,
                  bool hideOnGoingToBack = false);
    int getPreviousPageFrame() const { return previousFrame; }
    // Back one step: to the remembered page, or hides the clip when so asked.
    void gotoPreviousPage(std::shared_ptr<platform::Clip> targetClip = nullptr);

    int previousFrame = 0;
    platform::Stage* currentStage = nullptr;
    std::shared_ptr<platform::Clip> mainTimeLine;
    int playedTimes = 0;
    int traveledMeters = 0;
    int avoidedEnemy1 = 0;
    int avoidedEnemy2 = 0;
    int playerScore = 0;
    bool playerIsPlaying = false;
    int currentLevel = 1;
    bool game_paused = false;
    std::shared_ptr<platform::Store> sharedGameObj;
    Text deviceTimezone;
    Text deviceAppVersion;
    Text deviceLanguage;
    int installationSyncronizationState = ZP_INSTALLATION_SYNC_STATE_IDLE;

private:
    ZPGlobal() = default;
    void startUp(std::shared_ptr<platform::Clip> currentTimeline,
                 const platform::ContentResources* fontResources);
    void startFontRegistry(const platform::ContentResources* fontResources);
    void startLeaderboardService();
    void readDeviceInformation();

    // One record: writes a value that is never negative, and flushes when asked.
    void storeRecord(const char* key, int value, bool flushOnDisk);
    // True when the run's value beats the stored record (a stored non-number never loses).
    bool beatsRecord(const char* key, int runValue) const;

    void createInstallationRecord(const std::string& installationId, bool firstTime,
                                  const SyncCallback& callbackOnCompleted);
    void finishSync(bool success, const SyncCallback& callbackOnCompleted);
    void initPushNotificationsIos();
    void initPushNotificationsAndroid();
    void submitTokenUpdate(const std::string& token, bool ios);

    bool isIosEnvironment = true;
};
