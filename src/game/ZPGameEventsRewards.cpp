#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "common/MyUtil.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGameInitializers.h"
#include "game/ZPGameUI.h"
#include "game/ZPGameVars.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/display/Library.h"
#include "platform/tween/Tweener.h"

namespace {

// Both rewards draw from 0 to 500 and come above their threshold.
constexpr int kRewardDrawTop = 500;
constexpr int kDiamondAbove = 390;
constexpr int kTreasureChestAbove = 200;

// The icon that flies from a chest into the counter of its award, by award index: a new copy of
// the counter's own library clip.
struct AwardIcon {
    const char* libraryClass;
    const char* counterIcon;
};
constexpr std::array<AwardIcon, 6> kAwardIcons{{
    {"UITarget", "ui_bullets"},
    {"UIMagnet", "ui_magnets"},
    {"UICoinGenerator", "ui_coin_generators"},
    {"UIChargeAttack", "ui_charges"},
    {"UIGodMode", "ui_godmodes"},
    {"UILives", "ui_lives"},
}};
static_assert(ZPGameUtils::ZP_AWARD_BULLETS == 0 && ZPGameUtils::ZP_AWARD_LIVES == 5);

// The chest items' icons that may still be flying; each leaves the stage when it lands.
std::vector<std::weak_ptr<platform::DisplayObject>>& flyingChestItemIcons() {
    static std::vector<std::weak_ptr<platform::DisplayObject>> icons;
    return icons;
}

bool rewardDrawAbove(int threshold) {
    return MyUtil::getRandom(0, kRewardDrawTop) > threshold;
}

}  // namespace

void ZPGameEvents::generateDiamondIfNeeded(const platform::DisplayObject* enemy) {
    if (!enemy) return;
    if (rewardDrawAbove(kDiamondAbove)) ZPGameInitializers::createDiamond(enemy->x(), enemy->y());
}

void ZPGameEvents::generateTreasureChestIfNeeded() {
    if (rewardDrawAbove(kTreasureChestAbove)) ZPGameInitializers::createTreasureChest();
}

// The award is stored at once; its counter shows the new count only when the icon lands there.
void ZPGameEvents::generateItemForTreasureChest() {
    const int award = addRandomItem(false);
    if (award < 0 || award >= static_cast<int>(kAwardIcons.size())) return;
    const AwardIcon& look = kAwardIcons[static_cast<std::size_t>(award)];
    const auto icon = platform::current::library().create(look.libraryClass);
    const auto counter = zpStageChild(look.counterIcon);
    if (!icon || !counter) return;
    icon->setPosition((zpStageWidth() - icon->width()) / 2, ZPGameVars::maxLimitY);
    auto& flying = flyingChestItemIcons();
    std::erase_if(flying, [](const auto& landed) { return landed.expired(); });
    flying.push_back(icon);
    animationAddElement(icon, counter, [](const auto&) { ZPGameUI::updateAllCountItems(false); });
}

void ZPGameEvents::removeFlyingChestItemIcons() {
    for (const auto& flying : flyingChestItemIcons()) {
        const auto icon = flying.lock();
        if (!icon || !icon->parent()) continue;
        platform::current::tweens().killTweensOf(icon.get());
        icon->parent()->removeChild(icon.get());
    }
    flyingChestItemIcons().clear();
}
