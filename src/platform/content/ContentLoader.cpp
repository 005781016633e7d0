/*
 * Fills the runtime's registries from the content folders: clip classes and art go to the Library,
 * sounds to the SoundLibrary, font data to ContentResources. The loaders find their files through
 * the search path, report what is bad and pass on the rest. load() runs the sounds beside the art,
 * clips and fonts. Loaded clips also stay in clips_, which verify() and clipClasses() read, so
 * both have something to say only after loadClips(). buildStage() creates the root clip from the
 * library, which must be filled by then.
 */
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/content/ClipClassReader.h"
#include "platform/content/ParallelWork.h"
#include "platform/content/SvgRegistration.h"
#include "platform/display/TextField.h"
#include "platform/graphics/SvgArt.h"
#include "platform/sound/ShippedSoundFile.h"

namespace platform {

namespace {

using nlohmann::json;

// Both resource names of a font derive from its key in fonts.json: a font "title" is stored as
// ZPBitmapFonts_fontData_title and ZPBitmapFonts_fontSheet_title. Code that asks for a font's
// resources has to build the same names.
constexpr const char* kFontDataPrefix = "ZPBitmapFonts_fontData_";
constexpr const char* kFontSheetPrefix = "ZPBitmapFonts_fontSheet_";

// Reports both ways of failing itself, so callers just skip the file on nullopt. The document may
// be any JSON value, a bare number included; its shape is for the caller to check.
std::optional<json> readJsonFile(const std::filesystem::path& path, ContentReport& report) {
    auto text = readWholeFile(path);
    if (!text) {
        report.add(path.string(), "", "cannot be read");
        return std::nullopt;
    }
    try {
        return json::parse(*text);
    } catch (const json::parse_error& e) {
        // The parser's own text says where in the file it gave up, which helps whoever edits the
        // content.
        report.add(path.string(), "", std::string("malformed JSON: ") + e.what());
        return std::nullopt;
    }
}

// The JSON object of a top-level content file, when the file is there and is one.
std::optional<json> readTopLevelObject(const ContentSearchPath& searchPath,
                                       const std::string& relative, ContentReport& report) {
    auto path = searchPath.find(relative);
    if (!path) {
        report.add(relative, "", "not found in any content folder");
        return std::nullopt;
    }
    auto document = readJsonFile(*path, report);
    if (document && !document->is_object()) {
        // From here on the resolved path is reported, not the relative name, so it is clear which
        // content folder's copy is wrong.
        report.add(path->string(), "", "is not a JSON object");
        return std::nullopt;
    }
    return document;
}

// The factory owns its copy of the spec and builds a new TextField on each call, so instances of
// one text child share no state and the class source may go away after loading.
Library::Factory textFactory(TextChildSpec spec) {
    return [spec = std::move(spec)]() -> std::shared_ptr<DisplayObject> {
        auto field = std::make_shared<TextField>();
        field->setFormat(spec.format);
        field->setBox(spec.width, spec.height);
        field->setText(spec.value);
        return field;
    };
}

// Names a placement in reports: "Hud.score" for the instance score in class Hud, or just "Hud"
// when the placement has no instance name.
std::string placementLabel(const ClipDefinition& definition, const Placement& p) {
    return p.instanceName.empty() ? definition.className
                                  : definition.className + "." + p.instanceName;
}

}  // namespace

StageSettings ContentLoader::readStage(ContentReport& report) const {
    // Starts from the defaults and overwrites one setting at a time, so a bad value costs only its
    // own key.
    StageSettings settings;
    auto document = readTopLevelObject(searchPath_, "stage.json", report);
    if (!document) return settings;
    auto file = searchPath_.find("stage.json")->string();
    // An absent key keeps the default without a report. A present one must be a JSON integer above
    // 0: 800 is taken, while 0, -5 and 800.0 are reported, the last because it parses as a
    // floating-point number.
    auto whole = [&](const char* key, int& out) {
        auto it = document->find(key);
        if (it == document->end()) return;
        if (it->is_number_integer() && it->get<int>() > 0) {
            out = it->get<int>();
        } else {
            report.add(file, key, "is not a positive whole number");
        }
    };
    whole("width", settings.width);
    whole("height", settings.height);
    if (auto it = document->find("frameRate"); it != document->end()) {
        // Unlike the sizes, the rate may be fractional, such as 29.97.
        if (it->is_number() && it->get<double>() > 0) {
            settings.frameRate = it->get<double>();
        } else {
            report.add(file, "frameRate", "is not a positive number");
        }
    }
    if (auto it = document->find("root"); it != document->end()) {
        if (it->is_string() && !it->get<std::string>().empty()) {
            settings.rootClass = it->get<std::string>();
        } else {
            report.add(file, "root", "is not a library name");
        }
    }
    return settings;
}

void ContentLoader::load(Library& library, SoundLibrary& sounds, ContentResources& resources,
                         ContentReport& report) {
    // Decoding the music takes about as long as parsing the art, and the two share nothing.
    ContentReport soundReport;
    // The sounds get a report of their own because ContentReport has no lock and the other loaders
    // fill theirs at the same time.
    runAlongside([&] { loadSounds(sounds, soundReport); },
                 [&] {
                     loadArt(library, report);
                     loadClips(library, report);
                     loadFonts(resources, report);
                 });
    // Both sides have finished when runAlongside returns, so the sound report can be taken over
    // here. Its problems follow those of art, clips and fonts whatever the timing was.
    report.merge(std::move(soundReport));
}

std::vector<std::pair<std::string, std::filesystem::path>> ContentLoader::filesBelow(
    const std::string& folder, const std::string& extension) const {
    // The map does two jobs: it drops files hidden by an earlier root and sorts the rest by name,
    // so the order of loading does not depend on how the file system lists a folder.
    std::map<std::string, std::filesystem::path> found;
    for (const auto& root : searchPath_.roots()) {
        std::error_code ec;
        auto base = root / folder;
        // A root need not have every folder; one without it is passed over without a report.
        if (!std::filesystem::is_directory(base, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
            // The key is the path below the folder without its extension, with forward slashes on
            // every platform: art/ui/button.svg becomes "ui/button".
            auto relative = it->path().lexically_relative(base);
            relative.replace_extension();
            // emplace leaves an existing entry alone, which is what lets the earlier root win.
            found.emplace(relative.generic_string(), it->path());
        }
    }
    return {found.begin(), found.end()};
}

void ContentLoader::loadClips(Library& library, ContentReport& report) {
    std::set<std::string> defined;
    for (const auto& [stem, path] : filesBelow("clips", ".json")) {
        auto document = readJsonFile(path, report);
        if (!document) continue;
        auto source = readClipClass(*document, path.string(), report);
        if (!source) continue;
        // The class name inside the file decides, not the file name; a mismatch between the two is
        // reported further down but the class still loads.
        const std::string& name = source->definition->className;
        // Two files with different names can declare the same class. Files come sorted by name, so
        // the one that sorts first wins; the check stands before the text factories are bound so
        // that a rejected class leaves nothing in the library.
        if (!defined.insert(name).second) {
            report.add(path.string(), name, "class defined a second time; the first one stays");
            continue;
        }
        if (name != stem) report.add(path.string(), name, "file name differs from its class");
        for (auto& [textClass, spec] : source->texts) {
            library.bindFactory(textClass, textFactory(std::move(spec)));
        }
        // clips_ shares the definition with this source by pointer, so what breakCycles() removes
        // is gone from the very object defined below.
        clips_.push_back({path.string(), source->definition});
    }
    // Needs the whole set of clips, since a loop can run through several files, and has to come
    // before defineClip so that the library gets definitions without loops.
    breakCycles(report);
    for (const auto& clip : clips_) library.defineClip(clip.definition);
}

// A class that contains itself, directly or through others, would be created without end; the
// placement that closes the loop is left out.
void ContentLoader::breakCycles(ContentReport& report) {
    // Points into clips_, which must not grow while this map is in use.
    std::map<std::string, LoadedClip*> byName;
    for (auto& clip : clips_) byName[clip.definition->className] = &clip;
    // Depth-first marks: Open is a class whose placements are still being walked, so it is on the
    // current path; Done is one walked to the end. Unseen must stay first, because marks[] creates
    // missing entries with the value zero.
    enum class Mark { Unseen, Open, Done };
    std::map<std::string, Mark> marks;
    std::function<void(LoadedClip&)> visit = [&](LoadedClip& clip) {
        marks[clip.definition->className] = Mark::Open;
        auto& placements = clip.definition->placements;
        for (auto it = placements.begin(); it != placements.end();) {
            // Art, text children and classes bound by code are not among the loaded clips, so
            // there are no placements to follow.
            auto inner = byName.find(it->className);
            if (inner == byName.end()) {
                ++it;
                continue;
            }
            Mark mark = marks[it->className];
            // Meeting an Open class means the path has come back to it. With A placing B and B
            // placing A, visiting A opens both; B's placement of A is erased, while A keeps its B.
            // Placing one class twice is no loop: it is Done by the second time.
            if (mark == Mark::Open) {
                report.add(clip.file, placementLabel(*clip.definition, *it),
                           "places " + it->className + ", which contains " +
                               clip.definition->className + " (a loop); left out");
                // erase returns the next placement, so the iterator must not be advanced as well.
                it = placements.erase(it);
                continue;
            }
            // The recursion can't disturb this iteration: an Open clip is not visited again, so
            // only this call changes its placements.
            if (mark == Mark::Unseen) visit(*inner->second);
            ++it;
        }
        marks[clip.definition->className] = Mark::Done;
    };
    // Starts from every clip, as some may not be reachable from others. With a loop, the class
    // visited first keeps its placement, so the order of clips_ decides which one is cut.
    for (auto& clip : clips_) {
        if (marks[clip.definition->className] == Mark::Unseen) visit(clip);
    }
}

void ContentLoader::loadArt(Library& library, ContentReport& report) const {
    // One slot per file: a worker writes only to its own job, and the vector keeps its size while
    // workers run.
    struct Job {
        std::string symbol;
        std::filesystem::path file;
        std::shared_ptr<SvgArt> art;
        std::string error;
    };
    std::vector<Job> jobs;
    for (auto& [symbol, path] : filesBelow("art", ".svg")) jobs.push_back({symbol, path, {}, {}});
    runInParallel(jobs.size(), [&jobs](std::size_t i) {
        Job& job = jobs[i];
        auto bytes = readWholeFile(job.file);
        if (!bytes) {
            job.error = "cannot be read";
            return;
        }
        job.art = SvgArt::fromData(*bytes, &job.error, svgRegistrationOrigin(*bytes));
    });
    // The library and the report are touched only here, on the calling thread after the parallel
    // part, which also keeps problems in file order.
    for (auto& job : jobs) {
        if (job.art) {
            library.defineArt(job.symbol, std::move(job.art));
        } else {
            report.add(job.file.string(), job.symbol, "broken SVG: " + job.error);
        }
    }
}

void ContentLoader::loadSounds(SoundLibrary& sounds, ContentReport& report) const {
    auto document = readTopLevelObject(searchPath_, "sounds.json", report);
    if (!document) return;
    auto file = searchPath_.find("sounds.json")->string();
    for (const auto& [name, entry] : document->items()) {
        if (!entry.is_string()) {
            report.add(file, name, "is not a sound file name");
            continue;
        }
        // The name written in sounds.json is mapped to the file actually shipped, and that mapped
        // name is the one looked up and reported.
        const std::string shipped = shippedSoundFile(entry.get<std::string>());
        auto path = searchPath_.find(shipped);
        if (!path) {
            report.add(file, name, shipped + " not found in any content folder");
            continue;
        }
        if (!sounds.load(name, path->string())) {
            report.add(path->string(), name, "unreadable sound: " + sounds.lastError());
        }
    }
}

void ContentLoader::loadFonts(ContentResources& resources, ContentReport& report) const {
    auto document = readTopLevelObject(searchPath_, "fonts.json", report);
    if (!document) return;
    auto file = searchPath_.find("fonts.json")->string();
    struct Job {
        std::string name;
        std::optional<std::filesystem::path> data, sheet;
        // Set when the sheet is to be decoded on first use and not during loading.
        bool later = false;
        std::optional<std::string> bytes;
        std::shared_ptr<BitmapData> bitmap;
    };
    std::vector<Job> jobs;
    for (const auto& [name, entry] : document->items()) {
        if (!entry.is_object() || !entry.contains("data") || !entry["data"].is_string() ||
            !entry.contains("sheet") || !entry["sheet"].is_string()) {
            report.add(file, name, "needs data and sheet file names");
            continue;
        }
        const auto density = entry.find("density");
        // No density counts as 1. Given ones must be integers: 2 passes, 0 and 1.5 drop the font.
        if (density != entry.end() && !(density->is_number_integer() && *density >= 1)) {
            report.add(file, name, "density is not a whole number from 1");
            continue;
        }
        // Only a density above 1 can be put off, and only when setDecodeFinerSheetsLater(true) was
        // called before loading; sheets of density 1 are decoded now in either case.
        const bool finer = density != entry.end() && *density > 1;
        Job job{name,
                searchPath_.find(entry["data"].get<std::string>()),
                searchPath_.find(entry["sheet"].get<std::string>()),
                finer && finerSheetsLater_,
                {},
                {}};
        // Both files must exist before a job is queued, so the workers can dereference data and
        // sheet without a check.
        if (!job.data) {
            report.add(file, name, entry["data"].get<std::string>() + " not found");
        } else if (!job.sheet) {
            report.add(file, name, entry["sheet"].get<std::string>() + " not found");
        } else {
            jobs.push_back(std::move(job));
        }
    }
    // Decoding the glyph sheets is most of the time fonts take.
    runInParallel(jobs.size(), [&jobs](std::size_t i) {
        jobs[i].bytes = readWholeFile(*jobs[i].data);
        if (!jobs[i].later) jobs[i].bitmap = BitmapData::readPng(jobs[i].sheet->string());
    });
    for (auto& job : jobs) {
        if (!job.bytes) {
            report.add(job.data->string(), job.name, "unreadable font descriptor");
        } else if (job.later) {
            // The descriptor is stored at once even for a late sheet; just the PNG waits, as a
            // path, until ContentResources::bitmap asks for it.
            resources.putBytes(kFontDataPrefix + job.name, std::move(*job.bytes));
            resources.putBitmapFile(kFontSheetPrefix + job.name, *job.sheet);
        } else if (!job.bitmap) {
            report.add(job.sheet->string(), job.name, "unreadable glyph sheet (not a PNG)");
        } else {
            // Reached only with both halves present, so a font with an unreadable sheet leaves no
            // descriptor behind.
            resources.putBytes(kFontDataPrefix + job.name, std::move(*job.bytes));
            resources.putBitmap(kFontSheetPrefix + job.name, std::move(job.bitmap));
        }
    }
}

void ContentLoader::verify(const Library& library, ContentReport& report) const {
    for (const auto& clip : clips_) {
        std::set<std::string> reported;
        for (const auto& p : clip.definition->placements) {
            // Each unknown name is reported once per clip, at its first placement: three
            // placements of a missing "Star" in one class give one problem, and another class
            // placing it gives its own.
            if (library.has(p.className) || !reported.insert(p.className).second) continue;
            report.add(clip.file, placementLabel(*clip.definition, p),
                       "unknown class or art name " + p.className);
        }
    }
}

bool ContentLoader::buildStage(const StageSettings& settings, Library& library, Stage& stage,
                               ContentReport& report) const {
    // Null when the library can't make a Clip of that name; the stage is then left untouched.
    auto root = library.createAs<Clip>(settings.rootClass);
    if (!root) {
        auto file = searchPath_.find("stage.json");
        report.add(file ? file->string() : "stage.json", settings.rootClass,
                   "the root is not a clip class");
        return false;
    }
    stage.setRoot(std::move(root));
    stage.setFrameRate(settings.frameRate);
    return true;
}

std::vector<ContentLoader::ClipClass> ContentLoader::clipClasses() const {
    std::vector<ClipClass> classes;
    for (const auto& clip : clips_) {
        classes.push_back({clip.definition->className, clip.definition->pageCount});
    }
    // clips_ follows the order of the files, which can differ from that of the class names.
    std::sort(classes.begin(), classes.end(),
              [](const ClipClass& a, const ClipClass& b) { return a.name < b.name; });
    return classes;
}

}  // namespace platform
