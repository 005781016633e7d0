/*
 * Keeps one parsed list of name and identifier pairs for the whole program and searches it from
 * the front, so initialize has to succeed before getIdByName can find anything. A failed
 * initialize leaves no list.
 */
#include "ZPGooglePlayServices/ZPGameIds.h"

#include "ZPGooglePlayServices/ZPGameIdsReader.h"
#include "platform/app/Log.h"

std::optional<std::vector<std::pair<std::string, std::string>>> ZPGameIds::ids_;

bool ZPGameIds::initialize(const std::string& xml) {
    std::string problem;
    ids_ = readGameIds(xml, problem);
    if (!ids_) {
        platform::log("ZPGameIds: the identifiers document is not well-formed: " + problem);
        return false;
    }
    return true;
}

std::optional<std::string> ZPGameIds::getIdByName(const std::string& name) {
    if (!ids_) return std::nullopt;
    for (const auto& [idName, id] : *ids_) {
        if (idName == name) return id;
    }
    return std::nullopt;
}
