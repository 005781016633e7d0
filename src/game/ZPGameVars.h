#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ZPStageItem.h"
#include "platform/sound/SoundChannel.h"
#include "platform/time/Timer.h"

// The tuning of a run and its state: speed, the hold flag, cloud drifts, the items on stage and
// the three creation timers.
class ZPGameVars {
public:
    using ItemList = std::vector<std::shared_ptr<ZPStageItem>>;

    static constexpr int base_speed_limit = 5;
    static constexpr int speed_increase_step = 1;
    static constexpr int maxLimitY = 90;
    static constexpr int startingHeroY = 160;
    static constexpr int bottomGameOverLimitY = 620;
    static constexpr int meter_for_frame = 1;
    static constexpr int min_enemy1_CreationDelay = 800;
    static constexpr int min_enemy2_CreationDelay = 900;
    static constexpr int enemy1_delay_decrease_step = 200;
    static constexpr int enemy2_delay_decrease_step = 100;
    static constexpr int earn_points_for_coin = 10;
    static constexpr int earn_points_for_diamond = 50;
    static constexpr int earn_points_for_enemy = 100;

    static ZPGameVars& getInstance();

    // Pixels per frame the world moves left; grows towards speed_limit.
    double speed = 1;
    int speed_limit = 1;
    // A finger is on the touch layer.
    bool mouse_down = false;
    // The theme's music while it plays, and the library name of that music.
    std::shared_ptr<platform::SoundChannel> channel;
    std::optional<std::string> snd;
    // Extra leftward drift of the clouds c1 to c5, pixels per frame.
    double t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0;

    // What is on the root clip, in creation order; an item is in its list exactly while it is on
    // stage. Empty until the first run fills them.
    ItemList listItemsEnemy1;
    ItemList listItemsEnemy2;
    ItemList listItemsCoins;
    ItemList listItemsDiamonds;
    ItemList listItemsTreasureChest;
    ItemList listItemsExplosions;
    ItemList listItemsShootedBullets;

    // The delays new timers start with; level-ups and powers change the running timers instead.
    static constexpr int coinCreationDelay = 6000;
    static constexpr int enemy1CreationDelay = 3200;
    static constexpr int enemy2CreationDelay = 1600;
    std::shared_ptr<platform::Timer> timerCreateCoin;
    std::shared_ptr<platform::Timer> timerCreateEnemy1;
    std::shared_ptr<platform::Timer> timerCreateEnemy2;

    // The score that ends level 1, 2, ... 7.
    std::vector<int> levelUps{1200, 3000, 5000, 8000, 12000, 15000, 20000};

private:
    ZPGameVars() = default;
};
