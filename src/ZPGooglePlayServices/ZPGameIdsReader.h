#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The `string` children of the document's root element: each one's name attribute and its text
// without the white space around it. None, and the parser's message in `problem`, when the text
// is not well-formed XML. GLib's markup parser reads it on the desktop, the browser's on the web.
std::optional<std::vector<std::pair<std::string, std::string>>> readGameIds(const std::string& xml,
                                                                            std::string& problem);
