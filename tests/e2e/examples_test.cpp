// The example projects against the built programs: the ladder example passes its walk-through
// script in fvcli, goes to fvdrive and comes back unchanged and runs there; the parameter set
// writes to a drive of its model without a refused value.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "ladder/FunctionBlockKind.h"
#include "DriveProcess.h"
#include "cli_support.h"
#include "link/CommPg.h"
#include "link/RegisterMap.h"
#include "link/TransferEncoding.h"
#include "project/ParameterTable.h"
#include "project/ProjectFile.h"

namespace fv::e2e {
namespace {

using link::CommPg;
using link::LinkResult;
namespace reg = link::reg;

std::string Example(const char* name) { return std::string(FV_SOURCE_DIR) + "/examples/" + name; }

std::unique_ptr<ProjectData> Load(const char* name) {
  auto project = std::make_unique<ProjectData>();
  RunState run;
  if (ReadProject(Example(name), *project, run).Status != ReadStatus::Ok) return nullptr;
  return project;
}

TEST(Examples, ConveyorWalkThroughScriptPasses) {
  const CliResult r = RunCli({"simulate", Example("conveyor.plc"), Example("conveyor.sim")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

class ExamplesOnDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = std::make_unique<DriveProcess>(std::vector<std::string>{"--stations", "1", "--model", "402", "--base", "50"});
    ASSERT_TRUE(drive_->Started());
    ASSERT_EQ(comm_.OpenPort(link::LineSettings{}, link::PortTable({drive_->Link()})), link::OpenResult::Ok);
    comm_.SetStation(1);
  }
  void TearDown() override { comm_.ClosePort(); }
  uint16_t Value(int k = 0) { return comm_.ReplyValue(k).value_or(0xFFFF); }

  // Polls the drive until `done` holds; the drive scans its ladder every 400 ms.
  bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  std::unique_ptr<DriveProcess> drive_;
  CommPg comm_;
};

TEST_F(ExamplesOnDrive, ConveyorProgramComesBackUnchangedAndRuns) {
  auto project = Load("conveyor.plc");
  ASSERT_TRUE(project);
  LadderProgram& program = project->Ladder;
  program.RebuildJunctions();
  ASSERT_EQ(comm_.ReadFrequencyLimits(), LinkResult::Ok);
  const int upper = Value(0);
  EXPECT_EQ(upper, 5000);  // 3-00 on the 50 Hz basis

  std::vector<uint16_t> image(reg::LadderEnd + 1, 0);
  const auto blocks = link::EncodeProgram(program, upper);
  for (const auto& block : blocks)
    ASSERT_EQ(comm_.WriteRegisters(block.first, block.values), LinkResult::Ok) << block.first;
  for (const auto& block : blocks) {
    const int count = static_cast<int>(block.values.size());
    ASSERT_EQ(comm_.ReadRegisters(block.first, count), LinkResult::Ok) << block.first;
    for (int k = 0; k < count; ++k) image[static_cast<size_t>(block.first + k)] = Value(k);
  }
  const LadderProgram back = link::DecodeProgram(image, upper);
  EXPECT_TRUE(back.cells == program.cells);
  EXPECT_TRUE(back.flags == program.flags);
  for (const FunctionBlockKindInfo& info : kFunctionBlockKinds) {
    const ElementKind kind = info.kind;
    for (int n = 1; n <= info.entries; ++n)
      EXPECT_TRUE((*back.TableOf(kind))[n].d == (*program.TableOf(kind))[n].d) << InfoOf(kind).upper << n;
  }

  // Run it: 1-00 = 3 lets the built-in PLC scan; START forced on lights R2 at speed, then the fan.
  ASSERT_EQ(comm_.WriteParameter(100, 3), LinkResult::Ok);
  ASSERT_EQ(comm_.RunLadder(), LinkResult::Ok);
  ASSERT_EQ(comm_.WriteForce(0, 0x0100), LinkResult::Ok);
  auto outputs = [&] {
    return comm_.ReadIoImage() == LinkResult::Ok ? Value(reg::ImageOutputs - reg::IoImage) : 0xFFFF;
  };
  EXPECT_TRUE(Eventually([&] { return outputs() == 0x0300; })) << std::hex << outputs();
}

TEST_F(ExamplesOnDrive, ConveyorParameterSetWritesWithoutARefusal) {
  auto project = Load("conveyor.qpr");
  ASSERT_TRUE(project);
  // The Write command sends every row but group 13 and 15-00..15-04, 15-06, the rows shown with
  // dashes included.
  auto written = [](const ParameterRowInfo& row) { return row.Group != 13 && (row.Group != 15 || row.Index == 5); };
  for (const ParameterRowInfo& row : ParameterRows()) {
    if (!written(row)) continue;
    const int setting = project->ParameterTable[row.Group][row.Index].Setting;
    EXPECT_EQ(comm_.WriteParameter(row.Code(), static_cast<uint16_t>(setting)), LinkResult::Ok) << row.Code();
  }
  for (const ParameterRowInfo& row : ParameterRows()) {
    if (!written(row)) continue;
    ASSERT_EQ(comm_.ReadParameter(row.Code()), LinkResult::Ok) << row.Code();
    EXPECT_EQ(Value(), project->ParameterTable[row.Group][row.Index].Setting) << row.Code();
  }
}

}  // namespace
}  // namespace fv::e2e
