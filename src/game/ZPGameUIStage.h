/*
 * Short lookups for the clips and services that the interface works on. Clips are found by name on
 * every call and not cached, so a replaced clip is picked up; the result is null when the name is
 * missing or the class differs, and callers must check it.
 */
#pragma once

#include <memory>

#include "game/ZPConsumableItemsManager.h"
#include "game/ZPGameUtils.h"
#include "platform/app/CurrentRuntime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/Tweener.h"
#include "widgets/ZPBmpFontTextField.h"
#include "widgets/ZPFingerprint.h"

// The stage pieces the interface's operations share, for its source files only.
namespace zpui {

inline platform::Tweener& tweens() {
    return platform::current::tweens();
}

inline ZPConsumableItemsManager& items() {
    return ZPConsumableItemsManager::getInstance();
}

inline std::shared_ptr<ZPFingerprint> gameFingerprint() {
    return ZPGameUtils::zpStageChild<ZPFingerprint>("gameFingerprint");
}

inline std::shared_ptr<ZPBmpFontTextField> infoText() {
    return ZPGameUtils::zpStageChild<ZPBmpFontTextField>("info_zp");
}

inline std::shared_ptr<platform::Clip> stageClip(const char* name) {
    return ZPGameUtils::zpStageChild<platform::Clip>(name);
}

inline void setVisible(const char* name, bool show) {
    if (const auto object = ZPGameUtils::zpStageChild(name)) object->setVisible(show);
}

// Takes touches, itself and its children, or none at all.
inline void setTouchable(platform::DisplayObject& object, bool touchable) {
    object.setMouseEnabled(touchable);
    // The cast gives null for an object without children, which needs only the first flag; a
    // container has both switched together.
    if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(&object)) {
        container->setMouseChildren(touchable);
    }
}

}  // namespace zpui
