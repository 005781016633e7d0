#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Stage.h"
#include "platform/content/ContentReport.h"
#include "platform/content/ContentResources.h"
#include "platform/content/ContentSearchPath.h"
#include "platform/content/StageSettings.h"
#include "platform/display/ClipDefinition.h"
#include "platform/display/Library.h"
#include "platform/sound/SoundLibrary.h"

namespace platform {

// Reads the content folders (see docs/CONTENT.md) into the runtime's registries. Every problem
// goes to the report and what it concerns is left out; nothing about bad content stops the
// rest from loading.
//
// Placements may name classes that code binds later, so the names are checked by verify(),
// which the program calls once its classes are bound; everything else is checked while
// loading.
class ContentLoader {
public:
    struct ClipClass {
        std::string name;
        int pages = 1;
    };

    explicit ContentLoader(ContentSearchPath searchPath) : searchPath_(std::move(searchPath)) {}

    // stage.json; the defaults, with a problem, when it is missing or malformed.
    StageSettings readStage(ContentReport& report) const;

    // Everything below at once; the sounds decode on a thread of their own meanwhile.
    void load(Library& library, SoundLibrary& sounds, ContentResources& resources,
              ContentReport& report);
    // Every clips/*.json, with its text children made creatable.
    void loadClips(Library& library, ContentReport& report);
    // Every art/**/*.svg, its viewBox origin as the registration point.
    void loadArt(Library& library, ContentReport& report) const;
    // sounds.json: each sound decoded into the library.
    void loadSounds(SoundLibrary& sounds, ContentReport& report) const;
    // fonts.json: each font's descriptor and glyph sheet as the font resources of its name.
    // Sheets of a finer density (a font baked at twice the size, for frames drawn larger) are
    // decoded at once, or when first asked for if the program may never draw larger than 1x.
    void loadFonts(ContentResources& resources, ContentReport& report) const;
    void setDecodeFinerSheetsLater(bool later) { finerSheetsLater_ = later; }

    // Every name a loaded clip places that the library cannot create.
    void verify(const Library& library, ContentReport& report) const;
    // Creates the root clip and shows it on the stage at the stage's frame rate.
    bool buildStage(const StageSettings& settings, Library& library, Stage& stage,
                    ContentReport& report) const;

    // The clip classes loaded, by name.
    std::vector<ClipClass> clipClasses() const;

private:
    struct LoadedClip {
        std::string file;
        std::shared_ptr<ClipDefinition> definition;
    };
    // Files below a folder of every root with that extension, by their path below the folder;
    // an earlier root's file hides a later one's.
    std::vector<std::pair<std::string, std::filesystem::path>> filesBelow(
        const std::string& folder, const std::string& extension) const;
    void breakCycles(ContentReport& report);

    ContentSearchPath searchPath_;
    std::vector<LoadedClip> clips_;
    bool finerSheetsLater_ = false;
};

}  // namespace platform
