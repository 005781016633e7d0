#pragma once

#include <memory>

#include "game/ZPGameUtils.h"
#include "platform/events/Subscription.h"
#include "platform/time/Timer.h"

// The home page: the cat sliding in, the title letters spinning into place, and the treasure
// chest that shows whether the hourly gift is due (and how long until it is) and opens it.
class ZPHomePageManager : public ZPGameUtils {
public:
    static ZPHomePageManager& getInstance();
    ~ZPHomePageManager();

    // Stops and drops the chest's watch timer and takes the tap handler off the chest.
    void resetAll();
    // resetAll, then startHomepage.
    void refreshPage();
    // The cat's slide and the letters' animation (when page 1 shows the cat), the watch timer,
    // and the chest with its look and tap handler (when page 1 shows the chest).
    void startHomepage();

    // Repeating while the home page watches its chest; none otherwise.
    std::shared_ptr<platform::Timer> treasureChestTimer;

private:
    ZPHomePageManager();
    // Opens the gift popup and starts the draw when the gift is due.
    void onTreasureChestClick();
    // Once a second: the chest shows the gift when due, else the time left.
    void checkTreasureChestTimer();

    // The chest's onTreasureChestClick.
    platform::Subscription chestTapListener;
};
