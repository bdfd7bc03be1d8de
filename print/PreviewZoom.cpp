/*
 * Turns a zoom choice into a drawing factor over the preview style's own scale, and steps + and -
 * through kZoomSteps by comparing them with the percentage actually drawn now. Because of that, a
 * fit mode steps from the size it currently shows rather than from its stored Percent.
 */
#include "print/PreviewZoom.h"

#include <algorithm>

namespace fv::print {

namespace {

// Floor of every factor ZoomFactor returns, so a zero or tiny room still yields a drawable page.
constexpr double kSmallest = 0.1;
// A step counts only when it changes the size visibly: at least this much.
constexpr double kVisible = 1.05;

// The percentage of the printed size a factor stands for.
double PercentOf(double factor, const ZoomRoom& room) { return factor / room.PrintedSize * 100.0; }

}  // namespace

double ZoomFactor(const PreviewZoom& zoom, const ZoomRoom& room) {
  double f = 1;
  switch (zoom.Mode) {
    case ZoomMode::FitPage:
      f = std::min(room.Width / room.PageWidth, room.Height / room.PageHeight);
      break;
    case ZoomMode::FitWidth:
      f = room.Width / room.PageWidth;
      break;
    case ZoomMode::Percent:
      f = room.PrintedSize * zoom.Percent / 100.0;
      break;
  }
  return std::max(f, kSmallest);
}

PreviewZoom ZoomIn(const PreviewZoom& zoom, const ZoomRoom& room) {
  // Example with PrintedSize 1: fit page drawn at 0.9 gives now = 90, and 100 > 94.5, so zoom in
  // picks 100; from Percent 100, 100 is not above 105, so the next pick is 125.
  const double now = PercentOf(ZoomFactor(zoom, room), room);
  for (int step : kZoomSteps)
    if (step > now * kVisible) return {ZoomMode::Percent, step};
  // When no step is far enough above, a percentage zoom stays unchanged, while a fit mode drawn
  // beyond the largest step becomes that largest step.
  return zoom.Mode == ZoomMode::Percent ? zoom : PreviewZoom{ZoomMode::Percent, kZoomSteps.back()};
}

PreviewZoom ZoomOut(const PreviewZoom& zoom, const ZoomRoom& room) {
  const double now = PercentOf(ZoomFactor(zoom, room), room);
  for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
    if (*it < now / kVisible) return {ZoomMode::Percent, *it};
  return zoom.Mode == ZoomMode::Percent ? zoom : PreviewZoom{ZoomMode::Percent, kZoomSteps.front()};
}

}  // namespace fv::print
