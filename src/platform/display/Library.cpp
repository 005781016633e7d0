/*
 * Keeps three tables keyed by class name and turns a name into a new display object. Registering a
 * name again replaces the earlier entry in that table, while one name may sit in several tables at
 * once, which is how a factory's object picks up a clip definition.
 */
#include "platform/display/Library.h"

#include "platform/display/Clip.h"
#include "platform/display/Shape.h"

namespace platform {

// The definition must not be null, because its className is the key.
void Library::defineClip(std::shared_ptr<const ClipDefinition> definition) {
    std::string name = definition->className;
    clips_[name] = std::move(definition);
}

void Library::defineArt(const std::string& name, std::shared_ptr<const Art> art) {
    art_[name] = std::move(art);
}

void Library::bindFactory(const std::string& name, Factory factory) {
    factories_[name] = std::move(factory);
}

bool Library::has(const std::string& name) const {
    return clips_.contains(name) || art_.contains(name) || factories_.contains(name);
}

std::shared_ptr<const ClipDefinition> Library::clipDefinition(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const Art> Library::artNamed(const std::string& name) const {
    auto it = art_.find(name);
    return it == art_.end() ? nullptr : it->second;
}

// A factory wins over a clip definition, and that over art. A factory that returns null gives
// nullptr without the others being tried.
std::shared_ptr<DisplayObject> Library::create(const std::string& name) {
    std::shared_ptr<DisplayObject> object;
    if (auto factory = factories_.find(name); factory != factories_.end()) {
        object = factory->second();
    } else if (clips_.contains(name)) {
        object = std::make_shared<Clip>();
    } else if (auto art = artNamed(name)) {
        object = std::make_shared<Shape>(art);
    }
    if (!object) return nullptr;
    object->setClassName(name);
    if (auto* clip = dynamic_cast<Clip*>(object.get())) {
        if (auto definition = clipDefinition(name)) clip->applyDefinition(definition, this);
        // Runs after the definition is applied, and also for a clip that has none.
        clip->onCreated();
    }
    return object;
}

}  // namespace platform
