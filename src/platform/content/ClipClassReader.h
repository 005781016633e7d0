#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/ContentReport.h"
#include "platform/display/ClipDefinition.h"
#include "platform/display/TextField.h"

namespace platform {

// A plain text child as the content describes it.
struct TextChildSpec {
    std::string value;
    TextField::Format format;
    double width = 0, height = 0;
};

// One clip class read from its JSON: the definition, and the text children it places under
// library names of their own (the loader makes them creatable).
struct ClipClassSource {
    std::shared_ptr<ClipDefinition> definition;
    std::vector<std::pair<std::string, TextChildSpec>> texts;
};

// Problems go to the report under `file`; a bad child is left out, the rest of the class
// stays. Nothing when the document is not a clip class at all.
std::optional<ClipClassSource> readClipClass(const nlohmann::json& document,
                                             const std::string& file, ContentReport& report);

// The library name a text child of a class is created under.
std::string textChildClassName(const std::string& clipClass, std::size_t childIndex);

}  // namespace platform
