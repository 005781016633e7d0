/*
 * Keeps a text with its font settings and turns them into a single bitmap child. The setters store
 * their value and end in apply, which drops the old bitmap and draws a new one. A change of size,
 * colour or family has to pass through selectFontType first, because apply reads only the font
 * index that it leaves. The clone methods copy an editor field's look by way of setFont.
 */
#include "widgets/ZPBmpFontTextField.h"

void ZPBmpFontTextField::bindLibraryClasses(platform::Library& library) {
    for (const char* name : LIBRARY_CLASSES) library.bind<ZPBmpFontTextField>(name);
}

void ZPBmpFontTextField::setText(const std::optional<std::string>& text) {
    text_ = text.value_or("");
    apply();
}

void ZPBmpFontTextField::setTextColor(std::uint32_t color) {
    textColor_ = color;
    selectFontType();
    apply();
}

void ZPBmpFontTextField::setFontFamily(const std::optional<std::string>& family) {
    fontFamily_ = family;
    selectFontType();
    apply();
}

void ZPBmpFontTextField::setFontSize(int size) {
    fontSize_ = size;
    selectFontType();
    apply();
}

void ZPBmpFontTextField::setLeftInset(int inset) {
    leftInset_ = inset;
    apply();
}

void ZPBmpFontTextField::setTopInset(int inset) {
    topInset_ = inset;
    apply();
}

void ZPBmpFontTextField::setCenterX(int center) {
    centerX_ = center;
    apply();
}

void ZPBmpFontTextField::setCenterY(int center) {
    centerY_ = center;
    apply();
}

void ZPBmpFontTextField::setFont(int size, std::uint32_t color,
                                 const std::optional<std::string>& family, bool refreshContent) {
    // Each changed value would redraw through its property; one redraw with all of them shows
    // the same.
    bool changed = size != fontSize_ || color != textColor_ || family != fontFamily_;
    fontSize_ = size;
    textColor_ = color;
    fontFamily_ = family;
    // Runs even when the three values are the same, because setFontType may have left an index
    // that does not belong to them.
    selectFontType();
    if (changed || refreshContent) apply();
}

void ZPBmpFontTextField::setFontType(int newFontType, bool refreshContent) {
    currentFontType_ = newFontType;
    if (refreshContent) apply();
}

void ZPBmpFontTextField::cloneTextFieldProperties(const platform::TextField& textField,
                                                  const std::optional<std::string>& family,
                                                  bool refreshContent) {
    setName(textField.name());
    setPosition(textField.x(), textField.y());
    setVisible(textField.visible());
    setAlpha(textField.alpha());
    const platform::TextField::Format& format = textField.format();
    // The cast drops any fraction of the size, and the mask keeps the low 24 bits of the colour:
    // 0xFF00FF00 becomes 0x00FF00.
    setFont(static_cast<int>(format.size), format.color & 0xFFFFFF, family, refreshContent);
}

bool ZPBmpFontTextField::cloneAndReplaceTextField(platform::TextField& textField,
                                                  const std::optional<std::string>& family) {
    cloneTextFieldProperties(textField, family, true);
    platform::DisplayObjectContainer* parent = textField.parent();
    // lock gives null when no shared_ptr owns this field, where shared_from_this would throw. The
    // look is already copied by then, so a false return still leaves this field restyled.
    std::shared_ptr<DisplayObject> self = weak_from_this().lock();
    if (!parent || !self) return false;
    // The parent was fetched beforehand, and textField is not used after this line, since the
    // parent may have held its last reference.
    parent->removeChild(&textField);
    parent->addChild(std::move(self));
    return true;
}

void ZPBmpFontTextField::selectFontType() {
    currentFontType_ = ZPBitmapFonts::getFontTypeIndex(fontSize_, textColor_, fontFamily_);
}

void ZPBmpFontTextField::apply() {
    removeChildren();
    const ZPBitmapFonts& fonts = fonts_ ? *fonts_ : ZPBitmapFonts::getInstance();
    std::shared_ptr<platform::Bitmap> bitmap =
        fonts.bmpTextWithFont(currentFontType_, text_, leftInset_, topInset_);
    const platform::BitmapData& pixels = *bitmap->bitmapData();
    addChild(bitmap);
    // The bitmap as the field's scale shows it, so a text that changes while the field is
    // shrunk (the info text between two messages) still grows back about its centre.
    if (centerX_ != 0) setX(centerX_ - pixels.width() * scaleX() / 2.0);
    // With centerY_ at 100, a bitmap 40 pixels high and a scale of 0.5, y becomes 100 - 40 * 0.5 /
    // 2 = 90.
    if (centerY_ != 0) setY(centerY_ - pixels.height() * scaleY() / 2.0);
}
