// Document window placement and layout values for several screens.
#include "app/DocumentLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fv::app {
namespace {

struct ScreenCase {
  std::string name;
  int width, height;
  bool highDpi;
  LayoutValues expected;
};

std::vector<ScreenCase> Screens() {
  return {
      {"Full1024x768", 1024, 768, false, {1024, 768, 10, 25, 274, 172, 146}},
      {"HighDpi1024x768LosesABand", 1024, 768, true, {1024, 768, 9, 25, 274, 172, 146}},
      {"HighDpi1280x1024", 1280, 1024, true, {1280, 1024, 14, 35, 402, 300, 274}},
      {"Narrow640x480As800", 640, 480, false, {800, 480, 5, 13, 162, 60, 2}},
      {"Exactly800", 800, 600, false, {800, 600, 7, 18, 162, 60, 62}},
      // Small heights give negative anchors, truncated toward zero.
      {"Tiny800x400", 800, 400, false, {800, 400, 3, 10, 162, 60, -38}},
      {"Wide1920x1080", 1920, 1080, false, {1920, 1080, 15, 37, 722, 620, 302}},
  };
}

class LayoutTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(LayoutTest, Values) {
  const auto& c = GetParam();
  EXPECT_EQ(ComputeLayoutValues(c.width, c.height, c.highDpi), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest, testing::ValuesIn(Screens()),
                         [](const auto& info) { return info.param.name; });

TEST(DocumentLayout, WindowFillsTheClientBetweenItsInsets) {
  // 1024 x 768 under a window manager: title bar, menu, toolbars and status bar leave 1022 x 629.
  EXPECT_EQ(DocumentWindowRect(1024, 1022, 629), (WindowRect{2, 2, 1009, 625}));
  // Without the ladder toolbar the client is taller, and so is the document.
  EXPECT_EQ(DocumentWindowRect(1024, 1022, 667), (WindowRect{2, 2, 1009, 663}));
  // A client narrower than the layout width less 15: the document stays inside it.
  EXPECT_EQ(DocumentWindowRect(800, 790, 480), (WindowRect{2, 2, 785, 476}));
  EXPECT_EQ(DocumentWindowRect(800, 780, 480), (WindowRect{2, 2, 776, 476}));
  // A client not laid out yet gives an empty window, never a negative size.
  EXPECT_EQ(DocumentWindowRect(800, 0, 0), (WindowRect{2, 2, 0, 0}));
}

TEST(DocumentLayout, NarrowScreensCountAs800) {
  EXPECT_EQ(LayoutScreenWidth(640), 800);
  EXPECT_EQ(LayoutScreenWidth(800), 800);
  EXPECT_EQ(LayoutScreenWidth(801), 801);
}

}  // namespace
}  // namespace fv::app
