// Enabling and check marks of every command for a table of run-time situations.
#include "app/CommandEnabling.h"
#include "app/CommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace fv::app {
namespace {

// One row of the table: the flags handed to EvaluateCommand and the exact sets of commands
// expected enabled and checked. Every id in kAllCommands is compared against these sets, so an id
// left out of enabled is asserted to be disabled, not skipped.
struct Situation {
  std::string name;
  CommandFlags flags;
  std::set<int> enabled;  // every other command of kAllCommands is disabled
  std::set<int> checked;  // every other checkable command is unchecked
};

// Collects CmTool1 through CmTool14 inclusive by counting up the ids, which relies on those ids
// being consecutive. The tools are expected only in ladder rows where LadderLive is not set.
std::set<int> Tools() {
  std::set<int> t;
  for (int id = CmTool1; id <= CmTool14; ++id) t.insert(id);
  return t;
}
// Set union. a arrives by value, so the shared constants are never changed, and ids present in
// both operands collapse into one. For example, kAlways + kNoMonitor gives 6 + 9 = 15 ids when the
// ids are distinct.
std::set<int> operator+(std::set<int> a, const std::set<int>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Expected enabled in every row, including NoDocumentWithHistory, which has no document.
const std::set<int> kAlways = {CmExit, CmLink, CmPasswordSet, CmPasswordClear, CmHelp, CmAbout};
// Expected in every row except those with MonitorMode set (ParameterMonitor, LadderMonitorLive and
// ParameterMonitorWithHistory).
const std::set<int> kNoMonitor = {CmNew, CmOpen, CmCompareMenu, CmCompareFileFile,
                                  CmCompareFilesDefault, CmRecentFile1, CmRecentFile2,
                                  CmRecentFile3, CmRecentFile4};
// Expected in every row with DocumentOpen set.
const std::set<int> kDoc = {CmSaveAs, CmPrintTitle, CmPrintPreview, CmPrint};
// Expected in every row with both DocumentOpen and LadderPage set, whether or not the ladder is
// live or monitored.
const std::set<int> kLadderDoc = {CmClearProgram, CmSymbol,  CmClearComments, CmLadderSimulator,
                                  CmLadderQuit,   CmIoStatus, CmCapacity,     CmFind};

// Sets each listed bool member of a default CommandFlags to true through its member pointer.
// Members not listed keep their defaults; the StartUp row, built from CommandFlags{}, expects
// CmIoStatus to be checked.
CommandFlags Flags(std::initializer_list<bool CommandFlags::*> on) {
  CommandFlags f;
  for (auto m : on) f.*m = true;
  return f;
}
using F = CommandFlags;

// Each row states the complete expectation. A command added to kAllCommands has to be placed in
// the sets of every row where it should be enabled or checked, or it is asserted disabled and
// unchecked there.
std::vector<Situation> Situations() {
  return {
      {"StartUp", CommandFlags{}, kAlways + kNoMonitor, {CmIoStatus, CmCapacity, CmLadderStop}},
      {"StartUpLinked", Flags({&F::StationLinked}),
       kAlways + kNoMonitor + std::set<int>{CmCompareInverterDefault, CmRead},
       {CmIoStatus, CmCapacity, CmLadderStop}},
      {"LadderProject", Flags({&F::DocumentOpen, &F::LadderPage, &F::LadderToolbarVisible}),
       kAlways + kNoMonitor + kDoc + kLadderDoc + Tools() + std::set<int>{CmReplace,
                                                                          CmLadderToolbar},
       {CmIoStatus, CmCapacity, CmLadderStop, CmLadderToolbar}},
      {"LadderModifiedHiddenToolbar",
       [] {
         // Flags can only switch members on, so this immediately invoked lambda clears the ones
         // that must be off. Clearing ShowIoStatus drops CmIoStatus from the checked set, and
         // CmLadderToolbar stays enabled but unmarked.
         auto f = Flags({&F::DocumentOpen, &F::LadderPage, &F::ProjectModified});
         f.LadderToolbarVisible = false;
         f.ShowIoStatus = false;
         return f;
       }(),
       kAlways + kNoMonitor + kDoc + kLadderDoc + Tools() +
           std::set<int>{CmSave, CmReplace, CmLadderToolbar},
       {CmCapacity, CmLadderStop}},
      {"ParameterProject", Flags({&F::DocumentOpen}),
       kAlways + kNoMonitor + kDoc + std::set<int>{CmStationTitle},
       {CmIoStatus, CmCapacity, CmLadderStop}},
      {"ComparisonLinked", Flags({&F::DocumentOpen, &F::CompareDocument, &F::StationLinked}),
       kAlways + kNoMonitor + kDoc +
           std::set<int>{CmCompareInverterDefault, CmMonitor, CmRead, CmPasswordMenu},
       {CmIoStatus, CmCapacity, CmLadderStop}},
      {"ParameterLinked", Flags({&F::DocumentOpen, &F::StationLinked, &F::LadderRunning}),
       kAlways + kNoMonitor + kDoc +
           std::set<int>{CmStationTitle, CmCompareInverterDefault, CmMonitor, CmRead, CmWrite,
                         CmPasswordMenu},
       {CmIoStatus, CmCapacity, CmLadderRun}},
      {"ParameterMonitor",
       Flags({&F::DocumentOpen, &F::StationLinked, &F::MonitorMode, &F::StatusToolOpen}),
       kAlways + kDoc + std::set<int>{CmStationTitle, CmMonitor, CmRead},
       {CmIoStatus, CmCapacity, CmLadderStop, CmMonitor, CmInverterStatus}},
      {"LadderLinked", Flags({&F::DocumentOpen, &F::LadderPage, &F::StationLinked,
                              &F::LadderToolbarVisible}),
       kAlways + kNoMonitor + kDoc + kLadderDoc + Tools() +
           std::set<int>{CmReplace, CmLadderToolbar, CmCompareInverterDefault, CmMonitor,
                         CmLadderRun, CmLadderStop, CmRead, CmWrite, CmLadderClear,
                         CmPasswordMenu},
       {CmIoStatus, CmCapacity, CmLadderStop, CmLadderToolbar}},
      {"LadderMonitorLive",
       Flags({&F::DocumentOpen, &F::LadderPage, &F::StationLinked, &F::MonitorMode,
              &F::LadderLive, &F::LadderRunning, &F::InputToolOpen, &F::LadderToolbarVisible}),
       kAlways + kDoc + kLadderDoc +
           std::set<int>{CmMonitor, CmLadderRun, CmLadderStop, CmRead, CmWrite,
                         CmInverterStatus, CmInputStatusTool},
       {CmIoStatus, CmCapacity, CmMonitor, CmLadderRun, CmInputStatusTool, CmLadderToolbar}},
      {"Simulating",
       Flags({&F::DocumentOpen, &F::LadderPage, &F::LadderLive, &F::SimulationActive,
              &F::LadderRunning, &F::AnalogToolOpen, &F::EncoderToolOpen,
              &F::LadderToolbarVisible}),
       kAlways + kNoMonitor + kDoc + kLadderDoc +
           std::set<int>{CmInverterStatus, CmInputStatusTool, CmAnalogTool, CmEncoderTool},
       // not linked: Run follows the live display
       {CmIoStatus, CmCapacity, CmLadderSimulator, CmLadderRun, CmAnalogTool, CmEncoderTool,
        CmLadderToolbar}},
      {"LinkedStoppedWhileLive",
       Flags({&F::DocumentOpen, &F::LadderPage, &F::StationLinked, &F::LadderLive}),
       kAlways + kNoMonitor + kDoc + kLadderDoc +
           std::set<int>{CmCompareInverterDefault, CmMonitor, CmLadderRun, CmLadderStop, CmRead,
                         CmWrite, CmLadderClear, CmPasswordMenu, CmReplace},
       // linked: Run follows the drive, so Stop is marked although the display is live
       {CmIoStatus, CmCapacity, CmLadderStop, CmLadderToolbar}},
      {"LadderWithHistory",
       Flags({&F::DocumentOpen, &F::LadderPage, &F::ProjectModified, &F::LadderToolbarVisible,
              &F::CanUndo, &F::CanRedo}),
       kAlways + kNoMonitor + kDoc + kLadderDoc + Tools() +
           std::set<int>{CmSave, CmReplace, CmLadderToolbar, CmUndo, CmRedo},
       {CmIoStatus, CmCapacity, CmLadderStop, CmLadderToolbar}},
      {"ParameterWithUndoOnly", Flags({&F::DocumentOpen, &F::ProjectModified, &F::CanUndo}),
       kAlways + kNoMonitor + kDoc + std::set<int>{CmSave, CmStationTitle, CmUndo},
       {CmIoStatus, CmCapacity, CmLadderStop}},
      // A live ladder refuses undo and redo as it refuses editing.
      {"SimulatingWithHistory",
       Flags({&F::DocumentOpen, &F::LadderPage, &F::LadderLive, &F::SimulationActive,
              &F::CanUndo, &F::CanRedo}),
       kAlways + kNoMonitor + kDoc + kLadderDoc +
           std::set<int>{CmInverterStatus, CmInputStatusTool, CmAnalogTool, CmEncoderTool},
       {CmIoStatus, CmCapacity, CmLadderSimulator, CmLadderRun, CmLadderToolbar}},
      {"ParameterMonitorWithHistory",
       Flags({&F::DocumentOpen, &F::StationLinked, &F::MonitorMode, &F::CanUndo, &F::CanRedo}),
       kAlways + kDoc + std::set<int>{CmStationTitle, CmMonitor, CmRead},
       {CmIoStatus, CmCapacity, CmLadderStop, CmMonitor}},
      // No document, nothing to take back (the history of a closed project is not offered).
      {"NoDocumentWithHistory", Flags({&F::CanUndo, &F::CanRedo}), kAlways + kNoMonitor,
       {CmIoStatus, CmCapacity, CmLadderStop}},
  };
}

// Holds no state; it exists so that TEST_P receives each Situation through GetParam.
class CommandEnablingTest : public testing::TestWithParam<Situation> {};

// For each command, enabled must match membership in s.enabled. A checkable command must carry a
// mark equal to membership in s.checked. A command that is not checkable must carry no mark, and
// the table must not list it as checked, which catches a stray id in a checked set.
TEST_P(CommandEnablingTest, EnabledAndCheckedCommandsMatch) {
  const Situation& s = GetParam();
  for (int id : kAllCommands) {
    const CommandStatus st = EvaluateCommand(id, s.flags);
    EXPECT_EQ(st.enabled, s.enabled.count(id) == 1) << "command " << id;
    if (IsCheckableCommand(id)) {
      // ASSERT ends this row at the first checkable command without a mark, because the next line
      // dereferences the optional.
      ASSERT_TRUE(st.checked.has_value()) << "command " << id;
      EXPECT_EQ(*st.checked, s.checked.count(id) == 1) << "command " << id;
    } else {
      EXPECT_FALSE(st.checked.has_value()) << "command " << id;
      EXPECT_EQ(s.checked.count(id), 0u) << "command " << id << " has no mark";
    }
  }
}

// The generator makes each row's name the test name, so names must be unique and consist only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Situations, CommandEnablingTest, testing::ValuesIn(Situations()),
                         [](const auto& info) { return info.param.name; });

// Covers all 8 combinations of the three flags: bit 0 is StationLinked, bit 1 is LadderRunning,
// and bit 2 is LadderLive. For example, bits = 6 is running and live but not linked. In each
// combination exactly one of Run and Stop must be marked.
TEST(CommandEnabling, RunAndStopNeverMarkedTogether) {
  for (int bits = 0; bits < 8; ++bits) {
    CommandFlags f;
    f.StationLinked = bits & 1;
    f.LadderRunning = bits & 2;
    f.LadderLive = bits & 4;
    // Dereferences both marks directly, relying on Run and Stop being checkable, which the table
    // test asserts.
    EXPECT_NE(*EvaluateCommand(CmLadderRun, f).checked, *EvaluateCommand(CmLadderStop, f).checked);
  }
}

// Ids that are not commands must be disabled and unmarked, even under flags that enable many known
// commands in the table above.
TEST(CommandEnabling, UnknownIdIsDisabled) {
  CommandFlags all = Flags({&F::DocumentOpen, &F::LadderPage, &F::StationLinked});
  for (int id : {0, 100, 113, 203, 310 + 100, 501, 516, 894, 20001}) {
    EXPECT_FALSE(EvaluateCommand(id, all).enabled) << id;
    EXPECT_FALSE(EvaluateCommand(id, all).checked.has_value()) << id;
  }
}

}  // namespace
}  // namespace fv::app
