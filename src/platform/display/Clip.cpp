/*
 * Turns a page number into children: enterPage compares each placement of the definition with the
 * instance recorded for it in placed_, then removes, moves, keeps or creates that instance.
 * applyDefinition, the goto methods and advanceFrame change pages through enterPage, which gets
 * new instances from the library through instantiate. placed_ runs parallel to the definition's
 * placements and holds weak pointers, so it never keeps a removed child alive. Masks are linked
 * last, by name, once the page's children are in place.
 */
#include "platform/display/Clip.h"

#include <algorithm>

#include "platform/display/Library.h"

namespace platform {

namespace {

void applyTransform(DisplayObject& object, const PlacementTransform& t) {
    object.setPosition(t.x, t.y);
    object.setScaleX(t.scaleX);
    object.setScaleY(t.scaleY);
    object.setRotation(t.rotation);
    object.setAlpha(t.alpha);
    object.setVisible(t.visible);
}

}  // namespace

void Clip::applyDefinition(std::shared_ptr<const ClipDefinition> definition, Library* library) {
    definition_ = std::move(definition);
    library_ = library;
    placed_.assign(definition_->placements.size(), {});
    // Pages start at 1, so 0 makes enterPage(1) build the first page instead of returning early
    // for an unchanged one.
    currentPage_ = 0;
    enterPage(1);
    setPlaying(definition_->autoPlay && definition_->pageCount > 1);
}

void Clip::gotoAndStop(int page) {
    setPlaying(false);
    enterPage(page);
}

void Clip::gotoAndPlay(int page) {
    enterPage(page);
    play();
}

namespace {

void stopNestedClips(const DisplayObjectContainer& container) {
    for (const auto& c : container.children()) {
        if (auto* clip = dynamic_cast<Clip*>(c.get())) clip->stop();
        if (auto* nested = dynamic_cast<DisplayObjectContainer*>(c.get())) stopNestedClips(*nested);
    }
}

}  // namespace

void Clip::stopAll() {
    stop();
    stopNestedClips(*this);
}

void Clip::advanceFrame() {
    if (playing_) {
        if (currentPage_ < totalPages()) {
            enterPage(currentPage_ + 1);
        } else if (loops()) {
            enterPage(1);
        } else {
            // Stopped before the event goes out, so a listener that restarts the clip with
            // gotoAndPlay is not overruled.
            setPlaying(false);
            Event done(ANIMATION_COMPLETE);
            auto keepAlive = shared_from_this();
            dispatchEvent(done);
        }
    }
    DisplayObjectContainer::advanceFrame();
}

void Clip::enterPage(int page) {
    page = std::clamp(page, 1, totalPages());
    if (!definition_ || page == currentPage_) {
        currentPage_ = page;
        return;
    }
    currentPage_ = page;
    const auto& placements = definition_->placements;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& placement = placements[i];
        auto existing = placed_[i].lock();
        // An instance that code has moved to another parent no longer counts as this placement's:
        // it is left where it is, and a page the placement spans gets a new one.
        if (existing && existing->parent() != this) existing.reset();
        if (!placement.spans(page)) {
            if (existing) removeChild(existing.get());
            placed_[i].reset();
            continue;
        }
        if (existing) {
            if (auto key = placement.keys.find(page); key != placement.keys.end()) {
                applyTransform(*existing, key->second);
            }
            continue;
        }
        auto created = instantiate(placement);
        if (!created) continue;
        placed_[i] = created;
        addChildAt(created, insertionIndexFor(i));
    }
    applyMasks();
}

std::shared_ptr<DisplayObject> Clip::instantiate(const Placement& placement) const {
    if (!library_) return nullptr;
    auto object = library_->create(placement.className);
    if (!object) return nullptr;
    object->setName(placement.instanceName);
    // enterPage has already set currentPage_, so this finds the key of the page being entered.
    auto key = placement.keys.find(currentPage_);
    applyTransform(*object, key != placement.keys.end() ? key->second : placement.transform);
    if (placement.mouseEnabled) object->setMouseEnabled(*placement.mouseEnabled);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(object.get());
        container && placement.mouseChildren) {
        container->setMouseChildren(*placement.mouseChildren);
    }
    if (auto* clip = dynamic_cast<Clip*>(object.get())) {
        if (placement.startPage) clip->enterPage(*placement.startPage);
        if (placement.playing) *placement.playing ? clip->play() : clip->stop();
    }
    return object;
}

// With placements 0 and 2 on stage at indexes 0 and 1, placement 1 gets index 1 and lands between
// them.
int Clip::insertionIndexFor(std::size_t placementIndex) const {
    // Just above the nearest earlier placement that is on stage; children added by code keep
    // their places above the timeline's.
    for (std::size_t j = placementIndex; j-- > 0;) {
        if (auto below = placed_[j].lock(); below && below->parent() == this) {
            return getChildIndex(below.get()) + 1;
        }
    }
    return 0;
}

// Looks the masks up again on each page change, since a mask may have been created afresh while
// the object it clips kept its instance. A name that is not found clears the mask.
void Clip::applyMasks() {
    const auto& placements = definition_->placements;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        if (placements[i].maskName.empty()) continue;
        auto masked = placed_[i].lock();
        if (!masked) continue;
        DisplayObject* maskObject = getChildByName(placements[i].maskName);
        masked->setMask(maskObject ? maskObject->shared_from_this() : nullptr);
    }
}

}  // namespace platform
