// Fonts by the face the windows were drawn for, with the metric twin that stands in where that
// face is not installed.
#pragma once

#include <QFont>

namespace platform {

// `family` at `pixelSize` and normal weight; text falls back to `twin` (same advance widths)
// when `family` is missing, so layouts made for `family` still fit.
QFont PageFont(const char* family, const char* twin, int pixelSize);

}  // namespace platform
