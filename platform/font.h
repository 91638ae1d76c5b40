#pragma once
// Font names as the program gives them ("System", "SmallSystem", "Verdana"
// ...) turned into fonts of this system. Sizes are pixels, as the program's
// layouts count them; 0 means the font's ordinary size.
#include <QFont>
#include <string>

namespace platform {

QFont FontFor(const std::string& name, double size, bool bold = false);

}  // namespace platform
