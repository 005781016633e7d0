// The real game, started much as the program starts it, on the manual clock with silent sound and a
// data folder of its own: the authored content on stage with the game's classes bound, the bitmap
// fonts loaded, a global object (store only) with an installation id, and the game initialised.
// Drops its game session and removes the data folder when it goes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameSession.h"
#include "game/ZPGlobal.h"
#include "platform/app/Runtime.h"
#include "platform/content/ContentResources.h"

namespace bench {

class RealGame {
public:
    RealGame();
    ~RealGame();
    RealGame(const RealGame&) = delete;
    RealGame& operator=(const RealGame&) = delete;

    // False when the content could not be put on stage; the game was not initialised then.
    bool ready() const { return global_ != nullptr; }
    platform::Runtime& runtime() { return *runtime_; }
    ZPGlobal& global() { return *global_; }
    // Every line the game logged since it was built.
    const std::vector<std::string>& logLines() const { return logLines_; }
    // How many of the thirteen fonts could be had; texts of a missing font are not drawn.
    int loadedFonts() const;

private:
    void loadFonts() const;

    std::filesystem::path dataRoot_;
    std::vector<std::string> logLines_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::unique_ptr<GameSession> session_;
    platform::ContentResources resources_;
    ZPGlobal* global_ = nullptr;
};

}  // namespace bench
