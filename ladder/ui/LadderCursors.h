// The mouse pointer shapes 1..36 of the ladder and parameter pages, drawn by the program itself;
// shape 0 is the window's normal arrow.
#pragma once

#include <QCursor>
#include <QPixmap>

namespace ladderui {

inline constexpr int kPointerShapeCount = 36;
QCursor PointerShape(int id);
QPixmap PointerShapePixmap(int id);

}  // namespace ladderui
