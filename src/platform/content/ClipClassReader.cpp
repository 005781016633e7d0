/*
 * Turns the JSON of one clip class into a definition with its placements, plus the specs of its
 * text children. readClipClass reads the class's own fields, passes each child to readChild, which
 * appends to the shared ClipClassSource, and ends with checkMasks. The page count must be known
 * before the children, whose ranges are checked against it, and masks wait until the last child is
 * in, since a mask may name a later sibling. Problems go to the ContentReport and reading goes on:
 * a faulty child is left out while its siblings stay, and nullopt is kept for a document that is
 * no object or has no class name.
 */
#include "platform/content/ClipClassReader.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>

namespace platform {

namespace {

using nlohmann::json;

// Reports the problems of one class or child under its name.
struct Where {
    // file and report are borrowed and must outlive this object; name is held by value because
    // callers build it on the fly.
    const std::string& file;
    std::string name;
    ContentReport& report;
    void problem(const std::string& message) const { report.add(file, name, message); }
};

// An absent field counts as success and leaves out as the caller set it, so defaults live with the
// caller. A field of the wrong type is reported, gives false and also leaves out alone. readBool,
// readString and readWhole follow the same contract.
bool readNumber(const json& object, const char* key, double& out, const Where& where) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number()) {
        where.problem(std::string(key) + " is not a number");
        return false;
    }
    out = it->get<double>();
    return true;
}

bool readBool(const json& object, const char* key, bool& out, const Where& where) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) {
        where.problem(std::string(key) + " is not true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool readString(const json& object, const char* key, std::string& out, const Where& where) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        where.problem(std::string(key) + " is not a string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Goes by the JSON type, not the value: 2 is accepted, while 2.0 is parsed as a floating-point
// number and refused.
bool readWhole(const json& object, const char* key, int& out, const Where& where) {
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number_integer()) {
        where.problem(std::string(key) + " is not a whole number");
        return false;
    }
    out = it->get<int>();
    return true;
}

// Leaves out empty when the field is absent, so "not given" stays distinct from a given value. The
// fallback only initializes the temporary that read overwrites; it does not end up in out for an
// absent field.
template <class T>
bool readOptional(const json& object, const char* key, std::optional<T>& out, T fallback,
                  const Where& where, bool (*read)(const json&, const char*, T&, const Where&)) {
    if (!object.contains(key)) return true;
    T value = fallback;
    if (!read(object, key, value, where)) return false;
    out = value;
    return true;
}

const std::set<std::string, std::less<>> kTransformFields = {
    "x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible"};
// Repeats the names in kTransformFields, because readTransform reads them from the child object
// itself. A new transform field belongs in both sets, or one of the two places reports it as
// unknown.
const std::set<std::string, std::less<>> kChildFields = {
    "name",         "class",         "text",     "pageArt", "pages",  "keys", "mask",
    "mouseEnabled", "mouseChildren", "page",     "playing", "x",      "y",    "scale",
    "scaleX",       "scaleY",        "rotation", "alpha",   "visible"};
const std::set<std::string, std::less<>> kClassFields = {"class", "pages", "autoPlay", "loop",
                                                         "children"};
const std::set<std::string, std::less<>> kTextFields = {"value", "font",  "size",  "color",
                                                        "bold",  "align", "width", "height"};

// Only reports: an unknown field does not make the class, child, text or key fail.
void reportUnknownFields(const json& object, const std::set<std::string, std::less<>>& known,
                         const Where& where) {
    for (const auto& [key, value] : object.items()) {
        if (!known.contains(key)) where.problem("unknown field " + key);
    }
}

// Writes the given fields over what t already holds, so t's previous values act as the defaults.
// readKeys relies on this to start a key from the child's own placement.
bool readTransform(const json& object, PlacementTransform& t, const Where& where) {
    double scale = 1;
    bool ok = readNumber(object, "scale", scale, where);
    // Must come before scaleX and scaleY, which override it for one axis: scale 2 with scaleX 3
    // gives 3 across and 2 down.
    if (ok && object.contains("scale")) t.scaleX = t.scaleY = scale;
    // &= rather than && keeps reading after a failure, so one pass reports the problems of all the
    // fields.
    ok &= readNumber(object, "x", t.x, where);
    ok &= readNumber(object, "y", t.y, where);
    ok &= readNumber(object, "scaleX", t.scaleX, where);
    ok &= readNumber(object, "scaleY", t.scaleY, where);
    ok &= readNumber(object, "rotation", t.rotation, where);
    ok &= readNumber(object, "alpha", t.alpha, where);
    ok &= readBool(object, "visible", t.visible, where);
    return ok;
}

// "#RRGGBB" (opaque) or "#AARRGGBB".
std::optional<std::uint32_t> parseColor(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    // The whole text must be digits: "#12G456" stops at the G and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Six digits get full alpha, so "#336699" becomes 0xff336699; eight digits carry their own
    // alpha and are used as they are.
    return text.size() == 7 ? 0xff000000u | value : value;
}

// Reads on after a bad field to report the others too, but then gives nullopt, and readChild
// leaves the child out.
std::optional<TextChildSpec> readText(const json& text, const Where& where) {
    if (!text.is_object()) {
        where.problem("text is not an object");
        return std::nullopt;
    }
    reportUnknownFields(text, kTextFields, where);
    TextChildSpec spec;
    // Empty stands for "not given", so an empty string in the JSON also leaves the format's own
    // color or alignment in place.
    std::string color, align;
    bool ok = readString(text, "value", spec.value, where);
    ok &= readString(text, "font", spec.format.family, where);
    ok &= readNumber(text, "size", spec.format.size, where);
    ok &= readBool(text, "bold", spec.format.bold, where);
    ok &= readNumber(text, "width", spec.width, where);
    ok &= readNumber(text, "height", spec.height, where);
    ok &= readString(text, "color", color, where);
    ok &= readString(text, "align", align, where);
    if (!color.empty()) {
        if (auto argb = parseColor(color)) {
            spec.format.color = *argb;
        } else {
            where.problem("text color " + color + " is neither #RRGGBB nor #AARRGGBB");
            ok = false;
        }
    }
    if (align == "center") {
        spec.format.align = TextField::Align::Center;
    } else if (align == "right") {
        spec.format.align = TextField::Align::Right;
    } else if (!align.empty() && align != "left") {
        where.problem("text align " + align + " is not left, center or right");
        ok = false;
    }
    if (!ok) return std::nullopt;
    return spec;
}

// Gives "page 3" for 3 to 3 and "pages 2-5" for 2 to 5.
std::string rangeText(int first, int last) {
    return first == last ? "page " + std::to_string(first)
                         : "pages " + std::to_string(first) + "-" + std::to_string(last);
}

// Pages count from 1 and both ends are included; without a "pages" field the child spans the whole
// class. On false, p may already hold the refused range, so the caller must not place it.
bool readPageRange(const json& child, int pageCount, Placement& p, const Where& where) {
    p.firstPage = 1;
    p.lastPage = pageCount;
    auto it = child.find("pages");
    if (it != child.end()) {
        // A single number is a range of one page: 3 means 3 to 3.
        if (it->is_number_integer()) {
            p.firstPage = p.lastPage = it->get<int>();
        } else if (it->is_array() && it->size() == 2 && (*it)[0].is_number_integer() &&
                   (*it)[1].is_number_integer()) {
            p.firstPage = (*it)[0].get<int>();
            p.lastPage = (*it)[1].get<int>();
        } else {
            where.problem("pages is neither a page number nor [first, last]");
            return false;
        }
    }
    // With 10 pages, [4, 12] runs past the end and [5, 3] is reversed; both are refused.
    if (p.firstPage < 1 || p.lastPage > pageCount || p.firstPage > p.lastPage) {
        where.problem(rangeText(p.firstPage, p.lastPage) + " out of the class's " +
                      std::to_string(pageCount) + " pages");
        return false;
    }
    return true;
}

// Needs p's page range and transform already filled in. One bad key makes the result false, yet
// the remaining keys are still read so that their problems are reported too.
bool readKeys(const json& child, Placement& p, const Where& where) {
    auto it = child.find("keys");
    if (it == child.end()) return true;
    if (!it->is_object()) {
        where.problem("keys is not an object of pages");
        return false;
    }
    bool ok = true;
    for (const auto& [pageText, fields] : it->items()) {
        int page = 0;
        auto [end, ec] = std::from_chars(pageText.data(), pageText.data() + pageText.size(), page);
        // The whole key must be a number: "3a" parses as 3 but leaves the "a" unread, and is
        // refused.
        if (ec != std::errc() || end != pageText.data() + pageText.size()) {
            where.problem("key " + pageText + " is not a page number");
            ok = false;
            continue;
        }
        if (!p.spans(page)) {
            where.problem("key for page " + pageText + " outside the child's " +
                          rangeText(p.firstPage, p.lastPage));
            ok = false;
            continue;
        }
        if (!fields.is_object()) {
            where.problem("key " + pageText + " is not an object of placement fields");
            ok = false;
            continue;
        }
        // Adds the key to the name, so a bad field inside it is reported under, say, "Door.handle
        // key 3".
        Where keyWhere{where.file, where.name + " key " + pageText, where.report};
        reportUnknownFields(fields, kTransformFields, keyWhere);
        // Starts from the child's own transform, not from the key before it: for a child at x 10,
        // a key holding only y 5 gives x 10, y 5.
        PlacementTransform t = p.transform;
        if (readTransform(fields, t, keyWhere)) {
            p.keys[page] = t;
        } else {
            ok = false;
        }
    }
    return ok;
}

// The placement fields every kind of child shares; false when the child cannot be placed.
bool readCommon(const json& child, int pageCount, Placement& p, const Where& where) {
    // The range comes first and the transform second, because readKeys checks pages against the
    // one and copies the other.
    bool ok = readPageRange(child, pageCount, p, where);
    ok &= readTransform(child, p.transform, where);
    ok &= readKeys(child, p, where);
    ok &= readString(child, "mask", p.maskName, where);
    ok &= readOptional<bool>(child, "mouseEnabled", p.mouseEnabled, true, where, readBool);
    ok &= readOptional<bool>(child, "mouseChildren", p.mouseChildren, true, where, readBool);
    ok &= readOptional<int>(child, "page", p.startPage, 1, where, readWhole);
    ok &= readOptional<bool>(child, "playing", p.playing, false, where, readBool);
    return ok;
}

// Gives "Door.handle" for a named child and "Door child 3" for an unnamed one at index 2. find
// yields end() on a value that is no object, so readChild can build the label before it checks the
// child's type.
std::string childLabel(const std::string& clipClass, std::size_t index, const json& child) {
    if (auto it = child.find("name");
        it != child.end() && it->is_string() && !it->get<std::string>().empty()) {
        return clipClass + "." + it->get<std::string>();
    }
    return clipClass + " child " + std::to_string(index + 1);
}

// One child of the class, as one placement or (pageArt) one a page.
void readChild(const json& child, std::size_t index, ClipClassSource& source,
               const std::string& file, ContentReport& report) {
    ClipDefinition& definition = *source.definition;
    Where where{file, childLabel(definition.className, index, child), report};
    if (!child.is_object()) {
        where.problem("child is not an object");
        return;
    }
    reportUnknownFields(child, kChildFields, where);
    // Adds up the kinds present: none gives 0, class with text gives 2, and both are refused.
    int kinds =
        int(child.contains("class")) + int(child.contains("text")) + int(child.contains("pageArt"));
    if (kinds != 1) {
        where.problem("child needs exactly one of class, text and pageArt");
        return;
    }
    // Filled from the fields all kinds share and appended only once the kind's own fields have
    // passed, so an early return leaves no partial placement behind.
    Placement p;
    if (!readString(child, "name", p.instanceName, where)) return;
    if (!readCommon(child, definition.pageCount, p, where)) return;

    if (child.contains("class")) {
        if (!readString(child, "class", p.className, where)) return;
        if (p.className.empty()) {
            where.problem("class is empty");
            return;
        }
        definition.placements.push_back(std::move(p));
    } else if (child.contains("text")) {
        auto spec = readText(child["text"], where);
        if (!spec) return;
        // The generated name links the placement to its spec: the same string goes into texts and
        // into the placement. It is copied into texts before p is moved away.
        p.className = textChildClassName(definition.className, index);
        source.texts.emplace_back(p.className, std::move(*spec));
        definition.placements.push_back(std::move(p));
    } else {
        const json& art = child["pageArt"];
        // An empty list passes this check and places nothing.
        if (!art.is_array() || !std::all_of(art.begin(), art.end(), [](const json& s) {
                return s.is_string() && !s.get<std::string>().empty();
            })) {
            where.problem("pageArt is not a list of art names");
            return;
        }
        if (child.contains("pages")) {
            where.problem("pageArt places one symbol a page; it takes no pages");
            return;
        }
        // Too many names are reported but do not refuse the child: 5 names for 3 pages fill pages
        // 1 to 3 and the rest are ignored. With 2 names for 3 pages, page 3 gets no art from this
        // child.
        if (int(art.size()) > definition.pageCount) {
            where.problem("pageArt names " + std::to_string(art.size()) +
                          " symbols for the class's " + std::to_string(definition.pageCount) +
                          " pages");
        }
        int pages = std::min(int(art.size()), definition.pageCount);
        for (int page = 1; page <= pages; ++page) {
            // Each page gets its own copy of the shared fields, instance name, mask and keys
            // included; only the class name and the range differ.
            Placement onePage = p;
            onePage.className = art[page - 1].get<std::string>();
            onePage.firstPage = onePage.lastPage = page;
            definition.placements.push_back(std::move(onePage));
        }
    }
}

// A mask names a sibling; a mask that names none is dropped.
void checkMasks(ClipDefinition& definition, const std::string& file, ContentReport& report) {
    // Looks at the placements that were kept, so a mask naming a child left out for its errors is
    // cleared as well. The masked placement itself stays, without a mask.
    for (auto& p : definition.placements) {
        if (p.maskName.empty()) continue;
        bool found = std::any_of(definition.placements.begin(), definition.placements.end(),
                                 [&](const Placement& other) {
                                     // Compares addresses, so a placement does not match itself by
                                     // its own name.
                                     return &other != &p && other.instanceName == p.maskName;
                                 });
        if (!found) {
            report.add(file, definition.className + "." + p.instanceName,
                       "mask " + p.maskName + " names no sibling");
            p.maskName.clear();
        }
    }
}

}  // namespace

// Index 2 of class Door gives "__text:Door:3", counting from 1 as childLabel does.
std::string textChildClassName(const std::string& clipClass, std::size_t childIndex) {
    return "__text:" + clipClass + ":" + std::to_string(childIndex + 1);
}

std::optional<ClipClassSource> readClipClass(const json& document, const std::string& file,
                                             ContentReport& report) {
    if (!document.is_object()) {
        report.add(file, "", "a clip class is a JSON object");
        return std::nullopt;
    }
    auto name = document.find("class");
    if (name == document.end() || !name->is_string() || name->get<std::string>().empty()) {
        report.add(file, "", "class names no library name");
        return std::nullopt;
    }
    ClipClassSource source;
    source.definition = std::make_shared<ClipDefinition>();
    ClipDefinition& definition = *source.definition;
    definition.className = name->get<std::string>();
    Where where{file, definition.className, report};
    reportUnknownFields(document, kClassFields, where);
    // The result is not needed: a value of the wrong type is reported and pageCount keeps the
    // definition's default.
    readWhole(document, "pages", definition.pageCount, where);
    if (definition.pageCount < 1) {
        where.problem("pages must be at least 1");
        // Reading goes on with one page, so that children without a "pages" field still get the
        // valid range 1 to 1.
        definition.pageCount = 1;
    }
    readBool(document, "autoPlay", definition.autoPlay, where);
    readBool(document, "loop", definition.loop, where);
    auto children = document.find("children");
    if (children != document.end()) {
        if (!children->is_array()) {
            where.problem("children is not a list");
        } else {
            // i counts refused children too, so labels and generated text names follow the
            // position in the file, not in placements.
            for (std::size_t i = 0; i < children->size(); ++i) {
                readChild((*children)[i], i, source, file, report);
            }
        }
    }
    checkMasks(definition, file, report);
    return source;
}

}  // namespace platform
