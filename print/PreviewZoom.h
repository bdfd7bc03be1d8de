// How large the print preview draws its page: fit the whole page into the window, fit its width,
// or a fixed percentage of the printed size, stepped by + and -. Pure arithmetic on sizes in
// pixels; the window only measures and draws.
#pragma once

#include <array>

namespace fv::print {

enum class ZoomMode { FitPage, FitWidth, Percent };

struct PreviewZoom {
  ZoomMode Mode = ZoomMode::FitPage;
  int Percent = 100;  // for ZoomMode::Percent
  bool operator==(const PreviewZoom&) const = default;
};

// The percentages + and - step through; 100 % is the printed size.
inline constexpr std::array<int, 11> kZoomSteps{25, 33, 50, 67, 75, 100, 125, 150, 200, 300, 400};

// What the window measures: the room for the page and the page as the preview style draws it
// (its outline, in pixels at the style's own scale), and the factor over that scale at which the
// page has its printed size on this screen (the screen's pixels per layout unit over the style's).
struct ZoomRoom {
  double Width = 0, Height = 0;
  double PageWidth = 1, PageHeight = 1;
  double PrintedSize = 1;
};

// The factor over the style's own scale at which the page is drawn; never below a tenth.
double ZoomFactor(const PreviewZoom& zoom, const ZoomRoom& room);

// The next step visibly (5 %) above (in) or below (out) the factor drawn now; the ends stay
// where they are.
PreviewZoom ZoomIn(const PreviewZoom& zoom, const ZoomRoom& room);
PreviewZoom ZoomOut(const PreviewZoom& zoom, const ZoomRoom& room);

}  // namespace fv::print
