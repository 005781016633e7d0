/*
 * Collects content problems in a list and logs each as it is added. Merging moves problems between
 * reports without logging them again, so a report filled on another thread can be joined
 * afterwards.
 */
#include "platform/content/ContentReport.h"

#include "platform/app/Log.h"

namespace platform {

void ContentReport::add(std::string file, std::string name, std::string message) {
    // Built before the strings are moved into the list below.
    std::string line = "Content: " + file;
    if (!name.empty()) line += ": " + name;
    line += ": " + message;
    log(line);
    problems_.push_back({std::move(file), std::move(name), std::move(message)});
}

void ContentReport::merge(ContentReport&& other) {
    for (auto& p : other.problems_) problems_.push_back(std::move(p));
    // The moved-from entries are dropped, leaving the other report empty and ok().
    other.problems_.clear();
}

}  // namespace platform
