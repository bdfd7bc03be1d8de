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
