#pragma once
// Font names as the program gives them ("System", "SmallSystem", "Verdana"
// ...) turned into fonts of this system. Sizes are pixels, as the program's
// layouts count them; 0 means the font's ordinary size.
#include <QFont>
#include <QString>
#include <string>

namespace platform {

QFont FontFor(const std::string& name, double size, bool bold = false);

// The beginning of text that runs past width pixels in font (the whole text
// when it does not): all of it that can show in a space that wide. Laying out
// text costs in proportion to its length, so a text of any length is measured
// only that far. A cut never parts a letter from its accents.
QString TextReaching(const QString& text, const QFont& font, double width);

}  // namespace platform
