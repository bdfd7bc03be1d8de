// The preview's zoom: fit page, fit width, a percentage of the printed size, and the + and -
// steps between them.
#include <gtest/gtest.h>

#include "print/PreviewZoom.h"

namespace fv::print {
namespace {

// A window of 1000 x 600 pixels for a page drawn 517 x 455 at the preview's own scale, on a
// screen where the printed size is 1.8 times that scale.
constexpr ZoomRoom kRoom{1000, 600, 517, 455, 1.8};

TEST(PreviewZoom, FitsThePageTheWidthOrThePrintedSize) {
  EXPECT_DOUBLE_EQ(ZoomFactor({ZoomMode::FitPage, 0}, kRoom), 600.0 / 455);  // the height limits
  EXPECT_DOUBLE_EQ(ZoomFactor({ZoomMode::FitWidth, 0}, kRoom), 1000.0 / 517);
  EXPECT_DOUBLE_EQ(ZoomFactor({ZoomMode::Percent, 100}, kRoom), 1.8);
  EXPECT_DOUBLE_EQ(ZoomFactor({ZoomMode::Percent, 50}, kRoom), 0.9);
  // A wide, low window: the width limits.
  EXPECT_DOUBLE_EQ(ZoomFactor({ZoomMode::FitPage, 0}, {400, 2000, 517, 455, 1.8}), 400.0 / 517);
  // No room at all still draws something.
  EXPECT_DOUBLE_EQ(ZoomFactor({ZoomMode::FitPage, 0}, {0, 0, 517, 455, 1.8}), 0.1);
}

TEST(PreviewZoom, PlusAndMinusStepFromWhatIsShown) {
  struct Case { PreviewZoom from, in, out; };
  // Fit page shows 600/455/1.8 = 73 %, fit width 1000/517/1.8 = 107 %; a step must change the
  // size by 5 % at least (75 % is too close to 73 %).
  for (const Case& c : {Case{{ZoomMode::FitPage, 0}, {ZoomMode::Percent, 100}, {ZoomMode::Percent, 67}},
                        Case{{ZoomMode::FitWidth, 0}, {ZoomMode::Percent, 125}, {ZoomMode::Percent, 100}},
                        Case{{ZoomMode::Percent, 100}, {ZoomMode::Percent, 125}, {ZoomMode::Percent, 75}},
                        Case{{ZoomMode::Percent, 400}, {ZoomMode::Percent, 400}, {ZoomMode::Percent, 300}},
                        Case{{ZoomMode::Percent, 25}, {ZoomMode::Percent, 33}, {ZoomMode::Percent, 25}}}) {
    EXPECT_EQ(ZoomIn(c.from, kRoom), c.in) << int(c.from.Mode) << " " << c.from.Percent;
    EXPECT_EQ(ZoomOut(c.from, kRoom), c.out) << int(c.from.Mode) << " " << c.from.Percent;
  }
}

}  // namespace
}  // namespace fv::print
