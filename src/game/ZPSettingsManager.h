#pragma once

#include <functional>
#include <memory>

#include "game/ZPGameUtils.h"
#include "game/ZPTapBinding.h"

class ZPClipList;
class ZPOptionCell;

// The settings page: sound on or off, and the lists of hero skins, themes and weapons and the
// two controller sides, rebuilt from the stored choices each time the page opens. A tap takes
// effect and is stored at once.
class ZPSettingsManager : public ZPGameUtils {
public:
    // Pixels between two options of a list.
    static constexpr int OPTION_SPACING = 40;

    static ZPSettingsManager& getInstance();

    // Hides the loading overlay and unbinds the back and sound buttons.
    void resetAll();
    // Binds the buttons, shows the sound state and builds every option.
    void startSettingsPage();
    // Back to the home page.
    void closeSettingsPage();

private:
    // One list of options: where it goes, what it shows, which one is chosen and how a tap
    // chooses.
    struct OptionList {
        const char* scrollerName;
        const char* artClass;
        // The option at position k of the list shows page k + 1 of the art class.
        std::function<bool(int k)> isChosen;
        std::function<bool(int k)> choose;
        const char* refusal;
        std::function<int(int k)> bulletCost;
    };

    ZPSettingsManager();
    void onClickToggleSound();
    void onClickOptionItem(const OptionList& options, ZPClipList& list, ZPOptionCell& cell,
                           int index);
    void onClickFingerprintCtrlPosition(const platform::DisplayObject* target);
    void initializeCollectionBody();
    void initializeOptionList(const OptionList& options);
    void initializeHeroOptions();
    void initializeThemeOptions();
    void initializeWeaponOptions();
    void initializeFingerprintControllerPositionOptions();
    static void unselectAllForList(const ZPClipList& list);

    ZPTapBinding backButton_, soundButton_;
    // The settings body of this visit.
    std::shared_ptr<platform::Clip> body_;
};
