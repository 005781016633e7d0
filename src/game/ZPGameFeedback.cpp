/*
 * Plays short effects over the stage: a sparkle at a pickup, a flash and bounce of the score, a
 * flash on the hero. Each wraps a library clip in a ZPFrameEffect that lasts as many frames as the
 * clip has pages. The score and hero effects are remembered by weak pointers, so a repeat while
 * one is on the stage restarts it instead of stacking a second; sparkles are made anew each time.
 * Coins only get a staggered start page, with no effect object.
 */
#include "game/ZPGameFeedback.h"

#include <array>
#include <memory>

#include "common/MyUtil.h"
#include "game/ZPFrameEffect.h"

namespace {

constexpr const char* kSparkleClass = "FxSparkle";
constexpr const char* kScoreFlashClass = "FxScoreFlash";
constexpr const char* kHeroFlashClass = "FxHeroFlash";
constexpr const char* kScoreField = "txt_score";

// The score's bounce, frame by frame: up a tenth and back.
constexpr std::array<double, 8> kScoreBounce{1.04, 1.08, 1.1, 1.08, 1.06, 1.04, 1.02, 1.0};
// Neighbouring coins start this many pages apart (3 of the 8 turns of the spin).
constexpr int kCoinTurnStep = 12;

// Null when the class gives no instance or one that is not a Clip; callers must check, because
// effectOf reads the clip's page count straight away.
std::shared_ptr<platform::Clip> createPlaying(const char* className) {
    auto clip = std::dynamic_pointer_cast<platform::Clip>(MyUtil::createInstance(className));
    if (clip) clip->gotoAndPlay(1);
    return clip;
}

// The effect lives as long as the paged clip it plays.
std::shared_ptr<ZPFrameEffect> effectOf(const std::shared_ptr<platform::Clip>& content,
                                        ZPFrameEffect::FrameStep onFrame = {},
                                        ZPFrameEffect::End onEnd = {}) {
    return std::make_shared<ZPFrameEffect>(content, content->totalPages(), std::move(onFrame),
                                           std::move(onEnd));
}

// The counter's place and size when no bounce runs, and the point it grows about.
struct ScoreRest {
    double x = 0, y = 0, scaleX = 1, scaleY = 1;
    platform::Point centre;
};

// The weak pointers leave ownership to the stage. The rest values are valid once a bounce has
// started, and both of its callbacks read them from here.
struct ScorePulse {
    std::weak_ptr<ZPFrameEffect> effect;
    std::weak_ptr<platform::Clip> flash;
    ScoreRest rest;
    int lastScore = 0;
};

ScorePulse& scorePulse() {
    static ScorePulse pulse;
    return pulse;
}

// Works from the rest values, not the current ones, so steps do not add up and factor 1 restores
// the counter. With rest x 100 and centre 150, factor 1.1 gives x = 150 - 50 * 1.1 = 95.
void scaleScore(platform::DisplayObject& field, const ScoreRest& rest, double factor) {
    field.setScaleX(rest.scaleX * factor);
    field.setScaleY(rest.scaleY * factor);
    field.setPosition(rest.centre.x - (rest.centre.x - rest.x) * factor,
                      rest.centre.y - (rest.centre.y - rest.y) * factor);
}

std::weak_ptr<ZPFrameEffect>& heroFlash() {
    static std::weak_ptr<ZPFrameEffect> flash;
    return flash;
}

}  // namespace

void ZPGameFeedback::sparkleAt(const platform::DisplayObject& pickedItem) {
    const auto root = thisTimeline();
    const auto sparkle = createPlaying(kSparkleClass);
    if (!root || !sparkle) return;
    const auto effect = effectOf(sparkle);
    // Measured in the root's coordinates, because the effect becomes a child of the root.
    const platform::Rect box = pickedItem.getBounds(root.get());
    effect->setPosition(box.x + box.width / 2, box.y + box.height / 2);
    // Just above the hero, where the item meets it, and below everything the scene keeps on top.
    const auto hero = zpHeroPlayer();
    const int heroIndex = hero ? root->getChildIndex(hero.get()) : -1;
    root->addChildAt(effect, heroIndex >= 0 ? heroIndex + 1 : root->numChildren());
}

void ZPGameFeedback::scoreShown(int score) {
    ScorePulse& pulse = scorePulse();
    const bool grew = score > pulse.lastScore;
    // Stored even when the score falls: after 500, a shown 0 lowers the mark, so the next 10
    // counts as growth again.
    pulse.lastScore = score;
    if (!grew) return;
    const auto root = thisTimeline();
    const auto field = zpStageChild(kScoreField);
    if (!root || !field) return;
    // A running bounce keeps its rest values. Measuring now would take the enlarged counter as its
    // normal size, and quick pickups would make it grow for good.
    if (const auto running = pulse.effect.lock(); running && running->parent()) {
        running->restart();
        if (const auto flash = pulse.flash.lock()) flash->gotoAndPlay(1);
        return;
    }
    const auto flash = createPlaying(kScoreFlashClass);
    if (!flash) return;
    const platform::Rect box = field->getBounds(root.get());
    pulse.rest = {field->x(),
                  field->y(),
                  field->scaleX(),
                  field->scaleY(),
                  {box.x + box.width / 2, box.y + box.height / 2}};
    std::weak_ptr<platform::DisplayObject> weakField = field;
    auto bounce = [weakField](ZPFrameEffect&, int frame) {
        const auto f = weakField.lock();
        // Frames count from 1: frame 1 takes 1.04 and frame 8 takes 1.0. A flash with more pages
        // holds the counter at 1 from then on.
        const std::size_t step = static_cast<std::size_t>(frame - 1);
        if (f)
            scaleScore(*f, scorePulse().rest, step < kScoreBounce.size() ? kScoreBounce[step] : 1);
    };
    // Needed when the flash has fewer than 8 pages and would otherwise end with the counter still
    // enlarged.
    auto settle = [weakField] {
        if (const auto f = weakField.lock()) scaleScore(*f, scorePulse().rest, 1);
    };
    const auto effect = effectOf(flash, bounce, settle);
    effect->setPosition(pulse.rest.centre.x, pulse.rest.centre.y);
    // Behind the digits.
    root->addChildAt(effect, root->getChildIndex(field.get()));
    pulse.effect = effect;
    pulse.flash = flash;
}

void ZPGameFeedback::flashHero() {
    const auto root = thisTimeline();
    const auto hero = zpHeroPlayer();
    if (!root || !hero) return;
    // An effect that is still alive but no longer on this root cannot be restarted in place, so a
    // new one is made.
    if (const auto running = heroFlash().lock(); running && running->parent() == root.get()) {
        running->restart();
        if (auto* flash = dynamic_cast<platform::Clip*>(running->getChildAt(0))) {
            flash->gotoAndPlay(1);
        }
        return;
    }
    const auto flash = createPlaying(kHeroFlashClass);
    if (!flash) return;
    // On the root clip and upright rather than on the tilting hero, so one picture of it serves
    // every frame; it follows the hero instead.
    std::weak_ptr<platform::Clip> weakHero = hero;
    // The weak pointer keeps the flash from holding the hero alive; once the hero is gone, the
    // flash stays where it last was.
    const auto effect = effectOf(flash, [weakHero](ZPFrameEffect& self, int) {
        if (const auto h = weakHero.lock()) self.setPosition(h->x(), h->y());
    });
    effect->setPosition(hero->x(), hero->y());
    root->addChildAt(effect, root->getChildIndex(hero.get()) + 1);
    heroFlash() = effect;
}

void ZPGameFeedback::startCoinTurn(platform::Clip& coin, int indexInWave) {
    const int pages = coin.totalPages();
    // The remainder keeps the page within 1 to pages for an index of 0 or more. With 32 pages,
    // coins 0 to 3 start at pages 1, 13, 25 and 5. A coin of one page has nothing to spin.
    if (pages > 1) coin.gotoAndPlay(1 + (kCoinTurnStep * indexInWave) % pages);
}
