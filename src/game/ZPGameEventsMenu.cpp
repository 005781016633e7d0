/*
 * Turns taps on the menu clip into game actions and fills the score panel on the new game page. A
 * tap is routed twice: the menu's current page picks a routing function, then the tapped clip's
 * name picks the action, and an unknown name does nothing. The panel takes the score and games
 * played from the shared globals and the best score from stored data at the moment the page
 * changes, so all three have to be settled before that.
 */
#include <string>

#include "ZPUtilityMobile/ZPUtilityMobile.h"
#include "game/ZPGameEvents.h"
#include "game/ZPGameUI.h"
#include "game/ZPGlobal.h"
#include "game/ZPSaturatedInt.h"
#include "platform/app/Log.h"
#include "platform/display/TextField.h"
#include "platform/geom/Rect.h"

namespace {

// The part of the stage the shared score picture shows: the score panel.
constexpr platform::Rect kShareArea{299, 20, 512, 512};

void shareScore() {
    ZPUtilityMobile& utility = ZPUtilityMobile::getInstance();
    const auto root = ZPGameUtils::thisTimeline();
    // The two empty options are the text and the link, so only the picture is shared.
    utility.zpSocialShareTextLinkImage(std::nullopt, std::nullopt,
                                       utility.zpTakeScreenshot(root.get(), 0, kShareArea));
}

void routeHomePageTap(const std::string& name) {
    if (name == "btn_home_start") {
        ZPGameEvents::START();
    } else if (name == "btn_home_how_to_play") {
        ZPGameUI::showInstruction();
    } else if (name == "btn_home_settings") {
        ZPGameUI::showMainSettings();
    }
}

void routeNewGamePageTap(const std::string& name) {
    if (name == "btn_square_go_home") {
        ZPGameUI::showHomePage();
    } else if (name == "btn_share_score") {
        shareScore();
    } else if (name == "btn_play_again") {
        ZPGameEvents::START();
    }
}

// The stored best as a whole number; anything else counts as no best yet.
int storedBestScore() {
    const nlohmann::json& data = ZPGlobal::getInstance().sharedGameObj->data();
    // On a const json, operator[] with a missing key is undefined, while find answers end().
    const auto found = data.find(ZPGlobal::ZP_INT_SRD_OBJ_KEY_MAX_SCORE);
    // is_number accepts integers and floating point alike, so 1200 and 1200.0 both count, but the
    // string "1200" gives 0.
    return found != data.end() && found->is_number() ? zpSaturatedInt(found->get<double>()) : 0;
}

void setPanelText(const platform::Clip& panel, const std::string& name, const std::string& text) {
    if (auto* field = panel.child<platform::TextField>(name)) field->setText(text);
}

}  // namespace

void ZPGameEvents::onMessTouched(const platform::Event& e) {
    const auto menu = zpGameMenu();
    if (!menu || !menu->visible()) {
        platform::log(">>> Game menu is not visible.");
        return;
    }
    // A target that is not a clip, such as a text field, is dropped here.
    const auto* target = dynamic_cast<const platform::Clip*>(e.target());
    if (!target) return;
    switch (menu->currentPage()) {
        case ZPGlobal::ZP_FRAME_HOME_PAGE:
            routeHomePageTap(target->name());
            break;
        case ZPGlobal::ZP_FRAME_NEW_GAME_PAGE:
            routeNewGamePageTap(target->name());
            break;
        default:
            // The other pages bind their own controls.
            break;
    }
}

void ZPGameEvents::onGameMenuFramePageChanged() {
    const auto menu = zpGameMenu();
    // Runs at a change to whichever page, so the others leave before the panel is looked up.
    if (!menu || menu->currentPage() != ZPGlobal::ZP_FRAME_NEW_GAME_PAGE) return;
    const auto* panel = menu->child<platform::Clip>("scorePanel");
    if (!panel) return;
    const ZPGlobal& g = ZPGlobal::getInstance();
    setPanelText(*panel, "txt_score", "Score: " + std::to_string(g.playerScore));
    setPanelText(*panel, "txt_high_score", "High score: " + std::to_string(storedBestScore()));
    setPanelText(*panel, "txt_played_times", "Played games: " + std::to_string(g.playedTimes));
}
