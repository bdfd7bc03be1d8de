// A message beside the field it is about.
#include <gtest/gtest.h>

#include "app/WindowPlacement.h"

namespace fv::app {
namespace {

// True when the two rectangles, taken as half-open, share area on both axes. Edges that only touch
// do not count as overlap.
bool Overlap(const WindowRect& a, const WindowRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A 200 x 200 box is tried right of the field, then left, below and above, with an 8-pixel gap and
// centred on the field. Field {300,300,80,20}: x = 300+80+8 = 388 and y = 310-100 = 210. Left:
// 900-8-200 = 692. Above: 600-8-200 = 392. The last field leaves 192 rows above and 160 below,
// neither enough.
TEST(PlaceBeside, FirstSideWithRoom) {
  const WindowRect screen{0, 0, 1024, 768};
  struct Case {
    const char* what;
    WindowRect field;
    std::optional<WindowRect> expected;
  };
  const Case cases[] = {
      {"right of the field", {300, 300, 80, 20}, WindowRect{388, 210, 200, 200}},
      {"left when the right edge is near", {900, 300, 80, 20}, WindowRect{692, 210, 200, 200}},
      {"slides down from the top edge", {300, 10, 80, 20}, WindowRect{388, 0, 200, 200}},
      {"below a field as wide as the screen", {0, 100, 1024, 20}, WindowRect{0, 128, 200, 200}},
      {"above a wide field near the bottom", {0, 600, 1024, 20}, WindowRect{0, 392, 200, 200}},
      {"no side has room", {0, 200, 1024, 400}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto r = PlaceBeside(c.field, 200, 200, screen);
    EXPECT_EQ(r, c.expected) << c.what;
    // Each placement found must also stay clear of the field.
    if (r) EXPECT_FALSE(Overlap(*r, c.field)) << c.what;
  }
}

// A box wider than the screen fits on no side.
TEST(PlaceBeside, BoxLargerThanTheScreen) {
  EXPECT_EQ(PlaceBeside({10, 10, 20, 20}, 900, 200, {0, 0, 800, 600}), std::nullopt);
}

}  // namespace
}  // namespace fv::app
