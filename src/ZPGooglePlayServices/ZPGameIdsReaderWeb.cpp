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
    const parse = (text) => new DOMParser().parseFromString(text, "application/xml");
    // The parser marks a failure with a "parsererror" element in a namespace of the browser's
    // own, learnt here from a document that cannot parse: an element of that name in the
    // identifiers is no failure.
    const failureNamespace = parse("<").getElementsByTagName("parsererror")[0].namespaceURI;
    const doc = parse(UTF8ToString(xml));
    const failure = doc.getElementsByTagNameNS(failureNamespace, "parsererror")[0];
    let answer;
    if (failure) {
        // Chromium wraps the parser's message in a notice meant for a page shown as XML.
        const message = failure.getElementsByTagName("div")[0] || failure;
        answer = { problem: message.textContent.trim() };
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
            // Tab, line feed, vertical tab, form feed, carriage return and space, by their codes:
            // emcc passes this text on in JSON, which has no escape for the vertical tab.
            const isSpace = (c) => [9, 10, 11, 12, 13, 32].includes(c.charCodeAt(0));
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
