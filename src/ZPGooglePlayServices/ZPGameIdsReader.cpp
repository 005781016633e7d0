/*
 * Turns the XML text into name and identifier pairs with GLib's streaming parser. readGameIds
 * feeds in the whole text, and the parser calls startElement, textOf and endElement as it meets
 * each piece; the three share one IdsReader, passed as user data. A pair is added when its element
 * closes, and the list is handed out only if the whole document parsed.
 */
#include "ZPGooglePlayServices/ZPGameIdsReader.h"

#include <glib.h>

#include <cstring>

namespace {

using Ids = std::vector<std::pair<std::string, std::string>>;

// Collects the `string` children of the root element, their name and their text.
struct IdsReader {
    Ids ids;
    // Number of elements open at the moment: the root is 1 and its children are 2, so a `string`
    // element nested deeper is not collected.
    int depth = 0;
    bool inIdElement = false;
    std::string name;
    std::string text;
};

void startElement(GMarkupParseContext*, const gchar* element, const gchar** attributeNames,
                  const gchar** attributeValues, gpointer userData, GError**) {
    auto* reader = static_cast<IdsReader*>(userData);
    ++reader->depth;
    if (reader->depth != 2 || std::strcmp(element, "string") != 0) return;
    reader->inIdElement = true;
    reader->name.clear();
    reader->text.clear();
    for (int i = 0; attributeNames[i]; ++i) {
        if (std::strcmp(attributeNames[i], "name") == 0) reader->name = attributeValues[i];
    }
}

void endElement(GMarkupParseContext*, const gchar*, gpointer userData, GError**) {
    auto* reader = static_cast<IdsReader*>(userData);
    if (reader->depth == 2 && reader->inIdElement) {
        // Whitespace around the identifier is layout, not part of it.
        g_autofree gchar* trimmed = g_strstrip(g_strdup(reader->text.c_str()));
        reader->ids.emplace_back(reader->name, trimmed);
        reader->inIdElement = false;
    }
    // Lowered after the check above, which needs the depth of the element being closed.
    --reader->depth;
}

void textOf(GMarkupParseContext*, const gchar* text, gsize length, gpointer userData, GError**) {
    auto* reader = static_cast<IdsReader*>(userData);
    // Text of a nested element comes at depth 3 and is left out, while the pieces before and after
    // it are joined.
    if (reader->inIdElement && reader->depth == 2) reader->text.append(text, length);
}

}  // namespace

std::optional<Ids> readGameIds(const std::string& xml, std::string& problem) {
    IdsReader reader;
    GMarkupParser parser{startElement, endElement, textOf, nullptr, nullptr};
    // A CDATA section is text of its element, not markup to pass over.
    GMarkupParseContext* context =
        g_markup_parse_context_new(&parser,
                                   static_cast<GMarkupParseFlags>(G_MARKUP_PREFIX_ERROR_POSITION |
                                                                  G_MARKUP_TREAT_CDATA_AS_TEXT),
                                   &reader, nullptr);
    GError* error = nullptr;
    // The end call catches a document that stops too early, such as one with an element left open.
    // It runs only if the first call succeeded, so at most one of them sets the error.
    const bool parsed = g_markup_parse_context_parse(context, xml.data(),
                                                     static_cast<gssize>(xml.size()), &error) &&
                        g_markup_parse_context_end_parse(context, &error);
    g_markup_parse_context_free(context);
    if (!parsed) {
        problem = error ? error->message : "";
        if (error) g_error_free(error);
        return std::nullopt;
    }
    return std::move(reader.ids);
}
