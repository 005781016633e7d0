#include "ZPGooglePlayServices/ZPGameIds.h"

#include <glib.h>

#include <cstring>

#include "platform/app/Log.h"

std::optional<std::vector<std::pair<std::string, std::string>>> ZPGameIds::ids_;

namespace {

using Ids = std::vector<std::pair<std::string, std::string>>;

// Collects the `string` children of the root element, their name and their text.
struct IdsReader {
    Ids ids;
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
    --reader->depth;
}

void textOf(GMarkupParseContext*, const gchar* text, gsize length, gpointer userData, GError**) {
    auto* reader = static_cast<IdsReader*>(userData);
    if (reader->inIdElement && reader->depth == 2) reader->text.append(text, length);
}

}  // namespace

bool ZPGameIds::initialize(const std::string& xml) {
    ids_.reset();
    IdsReader reader;
    GMarkupParser parser{startElement, endElement, textOf, nullptr, nullptr};
    GMarkupParseContext* context =
        g_markup_parse_context_new(&parser, G_MARKUP_PREFIX_ERROR_POSITION, &reader, nullptr);
    GError* error = nullptr;
    const bool parsed = g_markup_parse_context_parse(context, xml.data(),
                                                     static_cast<gssize>(xml.size()), &error) &&
                        g_markup_parse_context_end_parse(context, &error);
    g_markup_parse_context_free(context);
    if (!parsed) {
        platform::log(std::string("ZPGameIds: the identifiers document is not well-formed: ") +
                      (error ? error->message : ""));
        if (error) g_error_free(error);
        return false;
    }
    ids_ = std::move(reader.ids);
    return true;
}

std::optional<std::string> ZPGameIds::getIdByName(const std::string& name) {
    if (!ids_) return std::nullopt;
    for (const auto& [idName, id] : *ids_) {
        if (idName == name) return id;
    }
    return std::nullopt;
}
