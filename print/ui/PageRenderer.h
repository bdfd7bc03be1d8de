// The one painter of printed pages: draws a page's operations on any QPainter (printer,
// preview window, PDF, image) at the given device pixels per layout unit.
#pragma once

#include <QFont>
#include <QPainter>

#include "print/PageLayout.h"

namespace fv::print::ui {

// The fonts of a page at a device scale: each face (or its metric twin) sized so that its cell
// height (ascent + descent) is the page's height for the role.
struct PageFonts {
  std::array<QFont, kFontRoleCount> font;
  std::array<double, kFontRoleCount> ascent{};
};
PageFonts MakePageFonts(const Page& page, double pixelsPerUnitY);

// Device pixels per layout unit on each axis for a device of this resolution: the set's own S when
// one of the five sets matches; otherwise the 600 dpi layout scaled to the device (the page keeps
// its size on paper).
struct DeviceScale {
  const ResolutionSet* set;
  double x, y;
};
DeviceScale ScaleForDevice(int dpiX, int dpiY);

// Draws from the painter's origin. `fonts` may be passed in to reuse them between pages.
void RenderPage(QPainter& painter, const Page& page, double pixelsPerUnitX, double pixelsPerUnitY,
                const PageFonts* fonts = nullptr);

}  // namespace fv::print::ui
