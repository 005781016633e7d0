#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The Play Games identifiers of the game, from an XML document whose root holds
// <string name="...">identifier</string> children.
class ZPGameIds {
public:
    // Replaces the document; false (and no document) when the text is not well-formed XML.
    static bool initialize(const std::string& xml);
    // The text of the first matching child; none before a document is given.
    static std::optional<std::string> getIdByName(const std::string& name);

private:
    static std::optional<std::vector<std::pair<std::string, std::string>>> ids_;
};
