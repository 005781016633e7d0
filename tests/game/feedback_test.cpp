#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/ZPFrameEffect.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGameFeedback.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGamePowers.h"
#include "game/ZPGameUI.h"
#include "game/ZPGameVars.h"
#include "game/ZPGlobal.h"
#include "game/ZPStageItem.h"
#include "platform/app/Runtime.h"
#include "platform/display/DrawnArt.h"
#include "platform/display/Shape.h"
#include "support/RunStage.h"

// The signs of the player's actions play and go: they leave the stage as it was, and touch no
// count, list or stored value.

namespace {

using Item = std::shared_ptr<ZPStageItem>;

// The frames that outlast every effect.
constexpr int kEffectsDone = 30;

class Feedback : public testing::Test {
protected:
    Feedback() {
        EXPECT_TRUE(stage.ready());
        stage.initGame();
        ZPGameEvents::START();
        stage.ms(3100);
        EXPECT_TRUE(global().playerIsPlaying);
        hero = stage.child<platform::Clip>("hero");
    }

    static ZPGlobal& global() { return ZPGlobal::getInstance(); }
    static ZPGameVars& vars() { return ZPGameVars::getInstance(); }
    static platform::Clip& root() { return *ZPGameUtils::thisTimeline(); }

    // The root clip's children, bottom first, as names (classes for unnamed ones).
    static std::vector<std::string> scene() {
        std::vector<std::string> names;
        for (const auto& c : root().children()) {
            names.push_back(c->name().empty() ? c->className() : c->name());
        }
        return names;
    }
    // The named children only: the order the scene's rules keep.
    static std::vector<std::string> namedOrder() {
        std::vector<std::string> names;
        for (const auto& c : root().children()) {
            if (!c->name().empty()) names.push_back(c->name());
        }
        return names;
    }
    static std::vector<const ZPFrameEffect*> effectsOn(const platform::DisplayObjectContainer& c) {
        std::vector<const ZPFrameEffect*> found;
        for (const auto& child : c.children()) {
            if (auto* e = dynamic_cast<const ZPFrameEffect*>(child.get())) found.push_back(e);
        }
        return found;
    }
    // A 40 x 40 coin where the hit box is, so the next frame picks it up.
    Item coinOnTheHitBox() {
        auto art = std::make_shared<platform::DrawnArt>();
        art->rect({0, 0, 40, 40}, 0xFFE0B000);
        auto coin = std::make_shared<ZPStageItem>();
        coin->addChild(std::make_shared<platform::Shape>(art));
        const platform::Rect hit = hero->getChildByName("hit")->getBounds(&root());
        coin->setPosition(hit.x + 10, hit.y - 10);
        root().addChild(coin);
        vars().listItemsCoins.push_back(coin);
        return coin;
    }
    // The world and the spawners stand still, so only the effects move.
    void holdTheWorld() {
        ZPGameUI::stop_controls();
        global().playerIsPlaying = true;
    }

    RunStage stage;
    std::shared_ptr<platform::Clip> hero;
};

TEST_F(Feedback, APickUpSparklesJustAboveTheHeroAndGoes) {
    coinOnTheHitBox();
    const auto named = namedOrder();
    const int scoreBefore = global().playerScore;
    ZPGameEvents::FRAME();
    EXPECT_EQ(global().playerScore, scoreBefore + ZPGameVars::earn_points_for_coin);
    EXPECT_TRUE(vars().listItemsCoins.empty());
    const auto effects = effectsOn(root());
    ASSERT_EQ(effects.size(), 2u);  // the sparkle, and the score's flash
    const ZPFrameEffect* sparkle = nullptr;
    for (const auto* e : effects) {
        if (root().getChildIndex(e) == root().getChildIndex(hero.get()) + 1) sparkle = e;
    }
    ASSERT_TRUE(sparkle) << "no effect right above the hero";
    EXPECT_FALSE(sparkle->mouseEnabled());
    EXPECT_EQ(namedOrder(), named);

    holdTheWorld();
    stage.frames(kEffectsDone);
    EXPECT_TRUE(effectsOn(root()).empty());
    EXPECT_EQ(namedOrder(), named);
}

TEST_F(Feedback, AddedPointsBounceTheScoreWhichComesBackToRest) {
    holdTheWorld();
    const auto field = stage.child("txt_score");
    ASSERT_TRUE(field);
    const double x = field->x(), y = field->y(), sx = field->scaleX(), sy = field->scaleY();
    const auto before = scene();

    global().playerScore += 10;
    ZPGameUI::updateDisplayedScore();
    stage.frames(3);
    EXPECT_GT(field->scaleX(), sx * 1.05);
    // Its centre stays put while it grows.
    EXPECT_LT(field->x(), x);
    EXPECT_LT(field->y(), y);
    // More points while it bounces: one flash plays again, no second one.
    global().playerScore += 50;
    ZPGameUI::updateDisplayedScore();
    EXPECT_EQ(effectsOn(root()).size(), 1u);
    stage.frames(kEffectsDone);
    EXPECT_DOUBLE_EQ(field->x(), x);
    EXPECT_DOUBLE_EQ(field->y(), y);
    EXPECT_DOUBLE_EQ(field->scaleX(), sx);
    EXPECT_DOUBLE_EQ(field->scaleY(), sy);
    EXPECT_EQ(scene(), before);

    // A score that falls (a new run) does not bounce.
    global().playerScore = 0;
    ZPGameUI::updateDisplayedScore();
    EXPECT_TRUE(effectsOn(root()).empty());
}

TEST_F(Feedback, APowerComingOnFlashesTheCatOnceAndTheFlashFollowsIt) {
    holdTheWorld();
    const auto before = scene();
    ZPGamePowers& powers = ZPGamePowers::getInstance();
    powers.enablePowerEffectMagnet(true);
    auto effects = effectsOn(root());
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(root().getChildIndex(effects[0]), root().getChildIndex(hero.get()) + 1);
    // A second power during the flash plays the same flash again.
    powers.enablePowerEffectGodMode(true);
    EXPECT_EQ(effectsOn(root()).size(), 1u);
    hero->setPosition(hero->x() + 7, hero->y() - 30);
    stage.frames(1);
    EXPECT_DOUBLE_EQ(effects[0]->x(), hero->x());
    EXPECT_DOUBLE_EQ(effects[0]->y(), hero->y());
    stage.frames(kEffectsDone);
    EXPECT_EQ(scene(), before);
    // Showing the powers again after a continue is no switching on.
    powers.refreshPowerEffectsOnHero();
    powers.enablePowerEffectMagnet(true);
    EXPECT_TRUE(effectsOn(root()).empty());
    EXPECT_TRUE(powers.heroPowerMagnetEffect && powers.heroPowerGodModeEffect);
}

TEST_F(Feedback, TheCoinsOfAWaveStartTheirSpinAtPagesOfTheirOwn) {
    holdTheWorld();
    ZPGameInitializers::createCoinPattern(ZPGameInitializers::COIN_PATTERN_DIAMOND);
    const auto& coins = vars().listItemsCoins;
    ASSERT_EQ(coins.size(), 8u);
    std::vector<int> pages;
    for (const auto& coin : coins) {
        EXPECT_TRUE(coin->isPlaying());
        pages.push_back(coin->currentPage());
    }
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(std::unique(pages.begin(), pages.end()), pages.end()) << "two coins spin in step";
}

// The home page stops every tween; the effects run on the stage's frames and still go.
TEST_F(Feedback, EffectsInFlightWhenTheRunEndsLeaveNothingBehind) {
    const auto field = stage.child("txt_score");
    const double sx = field->scaleX();
    coinOnTheHitBox();
    ZPGameEvents::FRAME();
    ZPGamePowers::getInstance().enablePowerEffectCoinGeneratorMode(true);
    ASSERT_EQ(effectsOn(root()).size(), 3u);
    ZPGameEvents::CLOSE_GAME_SESSION();
    platform::Runtime::current().tweens().killAll();
    stage.frames(kEffectsDone);
    EXPECT_TRUE(effectsOn(root()).empty());
    EXPECT_DOUBLE_EQ(field->scaleX(), sx);
}

}  // namespace
