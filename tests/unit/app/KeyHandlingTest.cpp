// Key rules of the client: Ctrl shortcuts, forwarding, preview paging, F1 and key release.
#include "app/KeyHandling.h"

#include "app/CommandIds.h"
#include "app/KeyCodes.h"
#include "app/Notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fv::app {
namespace {

// The CtrlDown state before the key, the virtual key, whether the preview is shown, whether the
// project is modified, the expected plan, and CtrlDown afterwards.
struct KeyCase {
  std::string name;
  bool ctrlBefore;
  int vk;
  bool preview;
  bool modified;
  KeyDownActions expected;
  bool ctrlAfter;
};

// With CtrlDown set, N O P Q R T Z Y run a command directly instead of being forwarded. Ctrl+S
// saves only when the project is modified, and otherwise it is neither run nor forwarded. Paging
// and zoom apply only in the preview and only without Ctrl. F1 is forwarded and also asks for
// help. None of these keys clears CtrlDown.
std::vector<KeyCase> Cases() {
  return {
      {"PlainKeyForwarded", false, 'N', false, false, {0, true, 0, false}, false},
      {"CtrlPressSetsCtrlAndForwards", false, VkControl, false, false, {0, true, 0, false}, true},
      {"CtrlNRunsNew", true, 'N', false, false, {CmNew, false, 0, false}, true},
      {"CtrlORunsOpen", true, 'O', false, false, {CmOpen, false, 0, false}, true},
      {"CtrlPRunsPrint", true, 'P', false, false, {CmPrint, false, 0, false}, true},
      {"CtrlQRunsQuit", true, 'Q', false, false, {CmLadderQuit, false, 0, false}, true},
      {"CtrlRRunsRun", true, 'R', false, false, {CmLadderRun, false, 0, false}, true},
      {"CtrlTRunsStop", true, 'T', false, false, {CmLadderStop, false, 0, false}, true},
      {"CtrlZUndoes", true, 'Z', false, false, {CmUndo, false, 0, false}, true},
      {"CtrlYRedoes", true, 'Y', false, false, {CmRedo, false, 0, false}, true},
      {"PlainZForwarded", false, 'Z', false, false, {0, true, 0, false}, false},
      {"CtrlSSavesWhenModified", true, 'S', false, true, {CmSave, false, 0, false}, true},
      {"CtrlSDoesNothingWhenSaved", true, 'S', false, false, {0, false, 0, false}, true},
      {"CtrlOtherKeyForwarded", true, 'X', false, false, {0, true, 0, false}, true},
      {"CtrlHeldAgainForwarded", true, VkControl, false, false, {0, true, 0, false}, true},
      {"PreviewPageDown", false, VkNext, true, false, {0, true, PreviewPageDown, false}, false},
      {"PreviewDownArrow", false, VkDown, true, false, {0, true, PreviewPageDown, false}, false},
      {"PreviewPageUp", false, VkPrior, true, false, {0, true, PreviewPageUp, false}, false},
      {"PreviewUpArrow", false, VkUp, true, false, {0, true, PreviewPageUp, false}, false},
      {"PreviewOtherKey", false, VkLeft, true, false, {0, true, 0, false}, false},
      {"PreviewPlusZoomsIn", false, VkOemPlus, true, false, {0, true, PreviewZoomIn, false}, false},
      {"PreviewKeypadPlusZoomsIn", false, VkAdd, true, false, {0, true, PreviewZoomIn, false}, false},
      {"PreviewMinusZoomsOut", false, VkOemMinus, true, false, {0, true, PreviewZoomOut, false}, false},
      {"PreviewKeypadMinusZoomsOut", false, VkSubtract, true, false, {0, true, PreviewZoomOut, false}, false},
      {"NoZoomOutsidePreview", false, VkOemPlus, false, false, {0, true, 0, false}, false},
      {"NoPagingOutsidePreview", false, VkNext, false, false, {0, true, 0, false}, false},
      {"NoPagingWithCtrl", true, VkNext, true, false, {0, true, 0, false}, true},
      {"F1Help", false, VkF1, false, false, {0, true, 0, true}, false},
      // F1 is "another key" under Ctrl: forwarded, then Help; the caller clears CtrlDown after
      {"CtrlF1ForwardsThenHelp", true, VkF1, false, false, {0, true, 0, true}, true},
  };
}

class KeyDownTest : public testing::TestWithParam<KeyCase> {};

// PlanKeyDown updates state as well as returning the plan. LastKeyCode must record the key in
// every case, including keys that are forwarded or swallowed.
TEST_P(KeyDownTest, PlansActions) {
  const KeyCase& c = GetParam();
  // LastKeyCode starts at 0 so that the check against vk proves it was written.
  KeyState state{c.ctrlBefore, 0};
  const KeyDownActions a = PlanKeyDown(c.vk, state, c.preview, c.modified);
  EXPECT_EQ(a.directCommand, c.expected.directCommand);
  EXPECT_EQ(a.notifyKeyDown, c.expected.notifyKeyDown);
  EXPECT_EQ(a.previewCode, c.expected.previewCode);
  EXPECT_EQ(a.help, c.expected.help);
  EXPECT_EQ(state.CtrlDown, c.ctrlAfter);
  EXPECT_EQ(state.LastKeyCode, c.vk);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDownTest, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(KeyHandling, ReleaseOfAnyKeyEndsCtrl) {
  // Ctrl+N, then releasing N ends the Ctrl state although Ctrl is still held.
  KeyState s;
  // Pressing Ctrl alone sets CtrlDown and is forwarded.
  PlanKeyDown(VkControl, s, false, false);
  EXPECT_EQ(PlanKeyDown('N', s, false, false).directCommand, CmNew);
  // Any release clears CtrlDown and records the released key as LastKeyCode.
  ApplyKeyUp('N', s);
  EXPECT_FALSE(s.CtrlDown);
  EXPECT_EQ(s.LastKeyCode, 'N');
  // N is now forwarded as a plain key instead of running New a second time.
  EXPECT_TRUE(PlanKeyDown('N', s, false, false).notifyKeyDown);
}

TEST(KeyHandling, CtrlShiftZRedoes) {
  // Starts with CtrlDown set and LastKeyCode VkShift. With the fifth argument true, Ctrl+Z plans
  // Redo instead of Undo, and Ctrl+Y stays Redo.
  KeyState s{true, VkShift};
  EXPECT_EQ(PlanKeyDown('Z', s, false, false, true).directCommand, CmRedo);
  s.CtrlDown = true;
  EXPECT_EQ(PlanKeyDown('Y', s, false, false, true).directCommand, CmRedo);
  s.CtrlDown = false;  // Shift+Z alone is a key for the document
  // Without CtrlDown, the same Z is forwarded rather than run.
  EXPECT_TRUE(PlanKeyDown('Z', s, false, false, true).notifyKeyDown);
}

TEST(KeyHandling, UndoKeysRepeatWhileCtrlIsHeld) {
  KeyState s;
  // With the sixth argument true, Z and Y keep planning Undo and Redo after each release has
  // cleared CtrlDown, while N falls back to a plain forwarded key.
  PlanKeyDown(VkControl, s, false, false, false, true);
  EXPECT_EQ(PlanKeyDown('Z', s, false, false, false, true).directCommand, CmUndo);
  ApplyKeyUp('Z', s);  // ends the Ctrl state, but the keyboard still reports Ctrl
  EXPECT_EQ(PlanKeyDown('Z', s, false, false, false, true).directCommand, CmUndo);
  ApplyKeyUp('Z', s);
  // Y repeats as Redo in the same way after the Z release.
  EXPECT_EQ(PlanKeyDown('Y', s, false, false, false, true).directCommand, CmRedo);
  ApplyKeyUp('Y', s);
  // The described shortcuts keep their rule: N after a release is a plain key.
  EXPECT_TRUE(PlanKeyDown('N', s, false, false, false, true).notifyKeyDown);
}

}  // namespace
}  // namespace fv::app
