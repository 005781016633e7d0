#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/display/Art.h"
#include "platform/display/ClipDefinition.h"
#include "platform/display/DisplayObject.h"

namespace platform {

// Creates library classes by name. Content registers clip definitions and art; game code binds
// its own C++ classes to library names, so a created "Enemy1" is the game's enemy class with
// the content's pages.
class Library {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;

    void defineClip(std::shared_ptr<const ClipDefinition> definition);
    void defineArt(const std::string& name, std::shared_ptr<const Art> art);
    void bindFactory(const std::string& name, Factory factory);
    template <class T>
    void bind(const std::string& name) {
        bindFactory(name, [] { return std::make_shared<T>(); });
    }

    bool has(const std::string& name) const;
    std::shared_ptr<const ClipDefinition> clipDefinition(const std::string& name) const;
    std::shared_ptr<const Art> artNamed(const std::string& name) const;

    // A new instance, or nullptr for an unknown name.
    std::shared_ptr<DisplayObject> create(const std::string& name);
    template <class T>
    std::shared_ptr<T> createAs(const std::string& name) {
        return std::dynamic_pointer_cast<T>(create(name));
    }

private:
    std::unordered_map<std::string, std::shared_ptr<const ClipDefinition>> clips_;
    std::unordered_map<std::string, std::shared_ptr<const Art>> art_;
    std::unordered_map<std::string, Factory> factories_;
};

}  // namespace platform
