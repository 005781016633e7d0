/*
 * Writes a font info record as text in a fixed field order, giving lines such as "size:32"; text
 * fields go out unchanged, so an empty one leaves just its name and the colon.
 */
#include "utility/BMInfo.h"

std::string BMInfo::toString() const {
    std::string out;
    auto line = [&out](const char* name, const std::string& value) {
        out += name;
        out += ':';
        out += value;
        out += '\n';
    };
    line("face", face);
    line("size", std::to_string(size));
    line("bold", std::to_string(bold));
    line("italic", std::to_string(italic));
    line("charset", charset);
    line("unicode", std::to_string(unicode));
    line("stretchH", std::to_string(stretchH));
    line("smooth", std::to_string(smooth));
    line("padding", padding);
    line("spacing", spacing);
    line("outline", std::to_string(outline));
    return out;
}
