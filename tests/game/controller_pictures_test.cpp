#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ZPGameEvents.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGameUI.h"
#include "game/ZPThemeManager.h"
#include "platform/display/Clip.h"
#include "platform/graphics/BitmapData.h"
#include "support/RunPictures.h"
#include "support/RunStage.h"

// Enemies of kind 2 rise from under the controller: its pads must let them show through while
// the pads themselves stay plain to see, on either side of the screen.

using platform::BitmapData;
using platform::DisplayObject;
using platform::Rect;

namespace {

// How much of an area changes, by more than a faint tint, when an object is hidden.
double shareChangedBy(StageCamera& camera, DisplayObject& object, const Rect& area) {
    auto shown = camera.shoot();
    object.setVisible(false);
    auto hidden = camera.shoot();
    object.setVisible(true);
    return differingShare(*shown, *hidden, area, 24);
}

struct Side {
    const char* name;
    bool right;
};

class ControllerPictures : public testing::TestWithParam<Side> {};

TEST_P(ControllerPictures, ADroneUnderThePadsShowsThroughAndThePadsStayPlain) {
    const Side& side = GetParam();
    RunStage stage(RunStage::Fonts::Content);
    ASSERT_TRUE(stage.ready());
    requireGameFonts(stage.fonts());
    ASSERT_TRUE(ZPThemeManager::getInstance().setThemeIndex(ZPThemeManager::ZP_THEME_DEFAULT));
    stage.initGame();
    ZPGameEvents::START();
    stage.ms(3100);
    ASSERT_TRUE(stage.global().playerIsPlaying);
    ZPGameUI::setFingerprintPosition(side.right);

    // A drone rising under the fire finger, the largest pad.
    const auto controller = stage.child<platform::Clip>("gameFingerprint");
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->visible());
    DisplayObject* pad = controller->getChildByName("finger0");
    ASSERT_TRUE(pad);
    const Rect padBox = pad->getBounds(nullptr);
    ZPGameInitializers::createItemEnemy2();
    ASSERT_FALSE(stage.vars().listItemsEnemy2.empty());
    const auto drone = stage.vars().listItemsEnemy2.back();
    drone->setPosition(padBox.x + padBox.width / 2 - drone->width() / 2,
                       padBox.y + padBox.height / 2 - drone->height() / 3);
    const Rect under = padBox.intersection(drone->getBounds(nullptr));
    ASSERT_GT(under.width * under.height, 2000);

    StageCamera camera(stage.runtime().stage());
    auto shot = camera.shoot();
    EXPECT_TRUE(StageCamera::keep(*shot, std::string("controller_drone_") + side.name));
    // Through the pad, more than half of what the drone draws still changes the picture (the
    // weapon's icon and the pad's rim hide the rest); opaque pads let through a few per cent...
    const double droneSeen = shareChangedBy(camera, *drone, under);
    controller->setVisible(false);
    const double droneAlone = shareChangedBy(camera, *drone, under);
    controller->setVisible(true);
    EXPECT_GT(droneSeen, 0.5 * droneAlone) << side.name;
    // ...and the pad still marks most of its place over the drone.
    EXPECT_GT(shareChangedBy(camera, *controller, under), 0.6) << side.name;
}

INSTANTIATE_TEST_SUITE_P(BothSides, ControllerPictures,
                         testing::Values(Side{"right", true}, Side{"left", false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
