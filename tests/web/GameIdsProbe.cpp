// The game-ids reader of this build as JSON, {"ids": [[name, id], ...]} or {"problem": text},
// so that the browser's reader can be held against the desktop's on the same documents
// (gameIds.test.cjs). In the page the test calls readIdsAsJson; on the desktop the document is
// read from the standard input.
#include <nlohmann/json.hpp>
#include <string>

#include "ZPGooglePlayServices/ZPGameIdsReader.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <iostream>
#include <iterator>
#define EMSCRIPTEN_KEEPALIVE
#endif

extern "C" EMSCRIPTEN_KEEPALIVE const char* readIdsAsJson(const char* xml) {
    static std::string answer;
    std::string problem;
    const auto ids = readGameIds(xml, problem);
    answer = (ids ? nlohmann::json{{"ids", *ids}} : nlohmann::json{{"problem", problem}}).dump();
    return answer.c_str();
}

#ifndef __EMSCRIPTEN__
int main() {
    const std::string xml{std::istreambuf_iterator<char>(std::cin), {}};
    std::cout << readIdsAsJson(xml.c_str()) << "\n";
}
#endif
