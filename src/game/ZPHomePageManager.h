#pragma once

#include <memory>

#include "game/ZPGameUtils.h"
#include "platform/time/Timer.h"

// The home page: the cat sliding in and the title letters spinning into place.
class ZPHomePageManager : public ZPGameUtils {
public:
    static ZPHomePageManager& getInstance();
    // Only for tests: forgets the manager so the next case starts fresh.
    static void resetForTests();

    // Stops the page's watch timer, if any.
    void resetAll();
    // resetAll, then startHomepage.
    void refreshPage();
    // The cat's slide and the letters' animation, when page 1 shows the cat.
    void startHomepage();

    // Repeating while the home page watches its chest; none otherwise.
    std::shared_ptr<platform::Timer> treasureChestTimer;

private:
    ZPHomePageManager();
};
