// Which tool windows each situation shows or hides.
#include <gtest/gtest.h>

#include <string>

#include "simulator/ToolWindows.h"

namespace fv {
namespace {

// input, status, analog, encoder as '.' leave, 'S' show, 'H' hide.
std::string Code(const ToolWants& w) {
  auto c = [](ToolWant t) { return t == ToolWant::Show ? 'S' : t == ToolWant::Hide ? 'H' : '.'; };
  return {c(w.input), c(w.status), c(w.analog), c(w.encoder)};
}

RunState Modes(bool live, bool monitor) {
  RunState r;
  r.LadderLive = live;
  r.MonitorMode = monitor;
  return r;
}

TEST(ToolWindows, Situations) {
  EXPECT_EQ(Code(ToolsOnSimulatorStart()), "SSSS");
  EXPECT_EQ(Code(ToolsOnSimulatorStop()), "HHHH");
  EXPECT_EQ(Code(ToolsOnLadderMonitorStart()), "SSHH");
  EXPECT_EQ(Code(ToolsOnMonitorEnd()), "HHHH");
  EXPECT_EQ(Code(ToolsLeavingLadderPage(Modes(true, false))), "HHHH");   // simulating
  EXPECT_EQ(Code(ToolsLeavingLadderPage(Modes(true, true))), "SSHH");    // monitoring keeps the status windows
  EXPECT_EQ(Code(ToolsEnteringLadderPage(Modes(false, false))), "....");
  EXPECT_EQ(Code(ToolsEnteringLadderPage(Modes(true, false))), "SSSS");
  EXPECT_EQ(Code(ToolsEnteringLadderPage(Modes(true, true))), "SS..");
  EXPECT_EQ(Code(ToolsEnteringLadderPage(Modes(false, true))), "SS..");
}

TEST(ToolWindows, OnlyADifferingOpenFlagNeedsANotification) {
  EXPECT_TRUE(ToolNeedsShow(ToolWant::Show, false));
  EXPECT_FALSE(ToolNeedsShow(ToolWant::Show, true));
  EXPECT_TRUE(ToolNeedsHide(ToolWant::Hide, true));
  EXPECT_FALSE(ToolNeedsHide(ToolWant::Hide, false));
  EXPECT_FALSE(ToolNeedsShow(ToolWant::Leave, false));
  EXPECT_FALSE(ToolNeedsHide(ToolWant::Leave, true));
}

}  // namespace
}  // namespace fv

// ---- Placement on the screen

#include <array>

#include "app/DocumentLayout.h"

namespace fv {
namespace {

// A document window whose client area starts below the menu, the toolbar and its own title bar,
// and tool windows with their frames, as a desktop draws them.
constexpr int kClientX = 6, kClientY = 80;
struct ToolSize {
  ToolKind kind;
  int width, height;
};
constexpr std::array<ToolSize, 4> kTools = {{{ToolKind::Input, 338, 178},
                                             {ToolKind::Status, 228, 238},
                                             {ToolKind::Analog, 218, 168},
                                             {ToolKind::Encoder, 218, 148}}};

ScreenRect OnScreen(const ScreenRect& client) {
  return {client.x + kClientX, client.y + kClientY, client.width, client.height};
}

ScreenRect Described(const ToolSize& t, const app::LayoutValues& v) {
  const ClientPoint at = DescribedToolPosition(t.kind, v.ToolAnchorX1, v.ToolAnchorY);
  return OnScreen({at.x, at.y, t.width, t.height});
}

// Opens the four tools in the simulator's order; each avoids those already open.
std::array<ScreenRect, 4> OpenAll(int width, int height, const std::array<ToolSize, 4>& tools = kTools) {
  const app::LayoutValues v = app::ComputeLayoutValues(width, height, false);
  std::array<ScreenRect, 4> placed{};
  std::vector<ScreenRect> open;
  for (size_t i = 0; i < tools.size(); ++i) {
    ToolPlacement p;
    p.wanted = Described(tools[i], v);
    p.area = {0, 0, width, height};
    if (ToolKeepsWorkAreasClear(tools[i].kind))
      for (const ScreenRect& r : LadderWorkAreas(v.ToolAnchorX1, v.LadderRowsVisible)) p.keepClear.push_back(OnScreen(r));
    p.otherTools = open;
    for (size_t j = i + 1; j < tools.size(); ++j) p.reserved.push_back(Described(tools[j], v));
    placed[i] = PlaceToolWindow(p);
    open.push_back(placed[i]);
  }
  return placed;
}

bool Inside(const ScreenRect& r, const ScreenRect& area) {
  return r.x >= area.x && r.y >= area.y && r.right() <= area.right() && r.bottom() <= area.bottom();
}

enum Slot { Input, Status, Analog, Encoder };

struct ScreenCase {
  int width, height;
  // Which tools keep their described position.
  bool inputAsDescribed, statusAsDescribed, encoderAsDescribed;
};

TEST(ToolPlacement, FourToolsOnCommonScreens) {
  const ScreenCase cases[] = {
      // 800 wide: the analog and encoder tools would run off the right edge.
      {800, 600, false, true, false},
      // 1024 x 768: the Input Status Tool would cover the line numbers and the strip.
      {1024, 768, false, true, true},
      // Larger screens: the Input Status Tool moves below the strip.
      {1600, 1000, false, true, true},
      {1920, 1080, false, true, true},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const app::LayoutValues v = app::ComputeLayoutValues(c.width, c.height, false);
    const auto placed = OpenAll(c.width, c.height);
    const ScreenRect area{0, 0, c.width, c.height};
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_TRUE(Inside(placed[i], area)) << "tool " << i;
      for (size_t j = i + 1; j < placed.size(); ++j) EXPECT_EQ(OverlapArea(placed[i], placed[j]), 0) << i << "/" << j;
    }
    for (const ScreenRect& work : LadderWorkAreas(v.ToolAnchorX1, v.LadderRowsVisible))
      EXPECT_EQ(OverlapArea(placed[Input], OnScreen(work)), 0);
    EXPECT_EQ(placed[Input] == Described(kTools[Input], v), c.inputAsDescribed);
    EXPECT_EQ(placed[Status] == Described(kTools[Status], v), c.statusAsDescribed);
    EXPECT_EQ(placed[Encoder] == Described(kTools[Encoder], v), c.encoderAsDescribed);
    // A framed analog tool is taller than the 161 pixels between the two described places: it
    // stands right above the encoder tool.
    EXPECT_EQ(placed[Encoder].x, placed[Analog].x);
    EXPECT_EQ(placed[Encoder].y, placed[Analog].bottom());
  }
}

// The tools as openbox frames them (fixed-size windows: a title bar and a one-pixel border): at
// scale 1, and at scale 2, where a 1920 x 1080 screen is 960 x 540 to the program and the title
// bar takes half as many of its pixels. The first three must leave the later ones a place of
// their own.
struct FramedCase {
  int width, height;
  std::array<ToolSize, 4> tools;
};

constexpr std::array<ToolSize, 4> kFramedAtScale1 = {{{ToolKind::Input, 328, 148},
                                                      {ToolKind::Status, 225, 225},
                                                      {ToolKind::Analog, 322, 184},
                                                      {ToolKind::Encoder, 386, 156}}};
constexpr std::array<ToolSize, 4> kFramedAtScale2 = {{{ToolKind::Input, 328, 138},
                                                      {ToolKind::Status, 225, 215},
                                                      {ToolKind::Analog, 322, 174},
                                                      {ToolKind::Encoder, 386, 146}}};

TEST(ToolPlacement, FourFramedToolsSideBySide) {
  const FramedCase cases[] = {{960, 540, kFramedAtScale2},  {800, 600, kFramedAtScale2},
                              {1024, 768, kFramedAtScale2}, {800, 600, kFramedAtScale1},
                              {1024, 768, kFramedAtScale1}, {1920, 1080, kFramedAtScale1}};
  for (const FramedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", input tool " << c.tools[0].height << " high");
    const auto placed = OpenAll(c.width, c.height, c.tools);
    const ScreenRect area{0, 0, c.width, c.height};
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_TRUE(Inside(placed[i], area)) << "tool " << i;
      for (size_t j = i + 1; j < placed.size(); ++j) EXPECT_EQ(OverlapArea(placed[i], placed[j]), 0) << i << "/" << j;
    }
  }
}

// Where the screen has no room for all four, they still cover each other as little as it allows.
TEST(ToolPlacement, FourToolsOnATooSmallScreenCoverLittle) {
  // 600 x 400 holds 240 000 pixels; the tools need about 206 000, but no arrangement holds them side by side.
  const auto placed = OpenAll(600, 400, kFramedAtScale2);
  long long covered = 0;
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_TRUE(Inside(placed[i], {0, 0, 600, 400})) << "tool " << i;
    for (size_t j = i + 1; j < placed.size(); ++j) covered += OverlapArea(placed[i], placed[j]);
  }
  // The smallest of them, the encoder tool, is 56 356 pixels: less than half of one is covered.
  EXPECT_LT(covered, 386 * 146 / 2);
}

TEST(ToolPlacement, InputToolLeavesTheStripAndLineNumbersVisible) {
  // 1920 x 1080: below the strip, at the left edge as described.
  const auto large = OpenAll(1920, 1080);
  EXPECT_EQ(large[Input].x, kClientX);
  EXPECT_EQ(large[Input].y, kClientY + 70 + 23 * 17);
  // 1024 x 768: the line numbers reach down the whole page; right of the first contact column.
  const app::LayoutValues v = app::ComputeLayoutValues(1024, 768, false);
  const auto small = OpenAll(1024, 768);
  EXPECT_EQ(small[Input].x, kClientX + v.ToolAnchorX1 + 100);
}

TEST(ToolPlacement, DescribedPositionThatFitsIsKept) {
  ToolPlacement p;
  p.wanted = {100, 100, 200, 150};
  p.area = {0, 0, 1024, 768};
  p.otherTools = {{400, 100, 200, 150}};
  p.keepClear = {{0, 0, 50, 50}};
  EXPECT_EQ(PlaceToolWindow(p), p.wanted);
}

TEST(ToolPlacement, EdgesAndTheUsersOwnPlacement) {
  struct Case {
    const char* what;
    ScreenRect wanted;
    std::optional<ScreenRect> user;
    ScreenRect expected;
  };
  const ScreenRect area{0, 0, 800, 600};
  const Case cases[] = {
      {"off the right edge", {700, 100, 218, 168}, std::nullopt, {582, 100, 218, 168}},
      {"off the bottom", {10, 500, 218, 168}, std::nullopt, {10, 432, 218, 168}},
      {"negative anchors", {-40, -20, 218, 168}, std::nullopt, {0, 0, 218, 168}},
      {"larger than the screen keeps its title bar", {100, 100, 900, 700}, std::nullopt, {0, 0, 900, 700}},
      {"the user's place wins", {100, 100, 218, 168}, ScreenRect{300, 50, 218, 168}, {300, 50, 218, 168}},
      {"the user's place is kept on the screen", {100, 100, 218, 168}, ScreenRect{700, 550, 218, 168}, {582, 432, 218, 168}},
  };
  for (const Case& c : cases) {
    ToolPlacement p;
    p.wanted = c.wanted;
    p.area = area;
    p.userPlaced = c.user;
    EXPECT_EQ(PlaceToolWindow(p), c.expected) << c.what;
  }
}

TEST(ToolPlacement, TheUsersPlaceMayCoverAnotherTool) {
  ToolPlacement p;
  p.wanted = {600, 100, 200, 150};
  p.area = {0, 0, 1024, 768};
  p.otherTools = {{300, 50, 200, 150}};
  p.userPlaced = ScreenRect{320, 60, 200, 150};
  EXPECT_EQ(PlaceToolWindow(p), *p.userPlaced);
}

TEST(ToolPlacement, NoRoomCoversTheLeast) {
  ToolPlacement p;
  p.wanted = {0, 0, 100, 100};
  p.area = {0, 0, 150, 100};
  p.otherTools = {{0, 0, 100, 100}};
  // Only 50 pixels to spare: the window moves as far as it can.
  EXPECT_EQ(PlaceToolWindow(p), (ScreenRect{50, 0, 100, 100}));
}

}  // namespace
}  // namespace fv
