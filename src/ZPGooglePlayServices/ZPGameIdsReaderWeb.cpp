#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "ZPGooglePlayServices/ZPGameIdsReader.h"

namespace {

// The browser's XML parser reads the document; the answer comes back as JSON text, either
// {"ids": [[name, text], ...]} or {"problem": message}. The text is the element's own text and
// CDATA (not its children's), trimmed of XML's white space, as on the desktop.
// clang-format off
EM_JS(char*, readGameIdsInPage, (const char* xml), {
    const doc = new DOMParser().parseFromString(UTF8ToString(xml), "application/xml");
    const failure = doc.getElementsByTagName("parsererror")[0];
    let answer;
    if (failure) {
        answer = { problem: failure.textContent };
    } else {
        const ids = [];
        for (const child of doc.documentElement.children) {
            if (child.tagName !== "string") continue;
            let text = "";
            for (const node of child.childNodes) {
                if (node.nodeType === Node.TEXT_NODE || node.nodeType === Node.CDATA_SECTION_NODE) {
                    text += node.data;
                }
            }
            const isSpace = (c) => " \t\n\r\v\f".includes(c);
            let first = 0;
            let last = text.length;
            while (first < last && isSpace(text[first])) first++;
            while (last > first && isSpace(text[last - 1])) last--;
            ids.push([child.getAttribute("name") || "", text.slice(first, last)]);
        }
        answer = { ids: ids };
    }
    return allocateUTF8(JSON.stringify(answer));
});
// clang-format on

}  // namespace

std::optional<std::vector<std::pair<std::string, std::string>>> readGameIds(const std::string& xml,
                                                                            std::string& problem) {
    const std::unique_ptr<char, decltype(&std::free)> text(readGameIdsInPage(xml.c_str()),
                                                           &std::free);
    const auto answer = nlohmann::json::parse(text.get());
    if (answer.contains("problem")) {
        problem = answer["problem"].get<std::string>();
        return std::nullopt;
    }
    return answer["ids"].get<std::vector<std::pair<std::string, std::string>>>();
}
