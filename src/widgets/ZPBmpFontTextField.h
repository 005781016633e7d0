#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/ZPBitmapFonts.h"
#include "platform/display/Clip.h"
#include "platform/display/Library.h"
#include "platform/display/TextField.h"

// The text field of every text the game draws itself: a clip whose only child is the bitmap of
// its text, drawn in the bitmap font that its size, colour and family select. It draws nothing
// until one of its properties is set.
class ZPBmpFontTextField : public platform::Clip {
public:
    // The library classes of the game's bitmap-font texts on the stage.
    static constexpr std::array<const char*, 8> LIBRARY_CLASSES{
        "zp_txt_score",   "zp_txt_lives",    "zp_txt_magnets",         "zp_txt_bullets",
        "zp_txt_charges", "zp_txt_godmodes", "zp_txt_coin_generators", "zp_info_zp"};
    // Makes the library create these classes as bitmap-font text fields.
    static void bindLibraryClasses(platform::Library& library);

    // Draws with the game's registry, reached when the field first draws.
    ZPBmpFontTextField() = default;
    explicit ZPBmpFontTextField(const ZPBitmapFonts& fonts) : fonts_(&fonts) {}

    const std::string& text() const { return text_; }
    // What the driver and the tests read as the shown text.
    const std::string* displayedText() const override { return &text_; }
    // None shows the empty text.
    void setText(const std::optional<std::string>& text);
    std::uint32_t textColor() const { return textColor_; }
    void setTextColor(std::uint32_t color);
    const std::optional<std::string>& fontFamily() const { return fontFamily_; }
    void setFontFamily(const std::optional<std::string>& family);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    int leftInset() const { return leftInset_; }
    void setLeftInset(int inset);
    int topInset() const { return topInset_; }
    void setTopInset(int inset);
    // A centre of 0 leaves the field where it is.
    int centerX() const { return centerX_; }
    void setCenterX(int center);
    int centerY() const { return centerY_; }
    void setCenterY(int center);
    int currentFontType() const { return currentFontType_; }

    void setFont(int size, std::uint32_t color,
                 const std::optional<std::string>& family = std::nullopt,
                 bool refreshContent = true);
    // Uses a font type as it is, until size, colour or family change again.
    void setFontType(int newFontType, bool refreshContent = true);
    void refresh() { apply(); }

    // Takes name, position, visibility, opacity and font (not the text) of an editor field.
    void cloneTextFieldProperties(const platform::TextField& textField,
                                  const std::optional<std::string>& family = std::nullopt,
                                  bool refreshContent = true);
    // Also takes the editor field's place in its parent, on top of the other children, so the
    // parent's child of that name is this field. False when it could not (no parent, or this
    // field is not shared).
    bool cloneAndReplaceTextField(platform::TextField& textField,
                                  const std::optional<std::string>& family = std::nullopt);

private:
    void selectFontType();
    void apply();

    const ZPBitmapFonts* fonts_ = nullptr;
    std::string text_;
    std::uint32_t textColor_ = 0xFFFFFF;
    std::optional<std::string> fontFamily_ = "bada";
    int fontSize_ = 34;
    int leftInset_ = 0;
    int topInset_ = 0;
    int centerX_ = 0;
    int centerY_ = 0;
    int currentFontType_ = ZPBitmapFonts::getFontTypeIndex(34, 0xFFFFFF, "bada");
};
