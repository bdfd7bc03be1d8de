// The example projects in examples/: they are what the project writer saves for the programs
// built in ExampleProjects.h, and they load through the reader without upgrades or corrections.
// FV_WRITE_EXAMPLES=1 writes them again from the builders instead of checking them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ExampleProjects.h"
#include "project/ProjectFile.h"

namespace fv::examples {
namespace {

// FV_SOURCE_DIR is a compile-time path, so the checked-in files are found whatever the working
// directory of the test run.
std::string ExamplePath(const char* name) { return std::string(FV_SOURCE_DIR) + "/examples/" + name; }

// Reads in binary mode so line endings are compared byte for byte; a file that cannot be opened
// gives an empty string, which the caller refuses.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One example file: its name under examples/, the builder that makes the project, and the kind the
// reader must report for it.
struct ExampleCase {
  const char* file;
  std::unique_ptr<ProjectData> (*build)();
  ProjectFileKind kind;
};
// Both file tests loop over these two rows; adding an example means adding a builder and a row
// here.
const ExampleCase kExamples[] = {
    {"conveyor.plc", &ConveyorProgram, ProjectFileKind::Ladder},
    {"conveyor.qpr", &ConveyorParameters, ProjectFileKind::Parameter},
};

// Either writes each file from its builder or compares the encoded builder output with the file's
// bytes; any difference fails.
TEST(Examples, FilesAreWhatTheWriterSavesForTheBuilders) {
  for (const ExampleCase& c : kExamples) {
    SCOPED_TRACE(c.file);
    auto built = c.build();
    // Only presence is tested: any value of FV_WRITE_EXAMPLES, even "0" or empty, writes the files
    // and skips the comparison.
    if (std::getenv("FV_WRITE_EXAMPLES")) {
      ASSERT_TRUE(WriteProject(ExamplePath(c.file), *built).Ok);
      continue;
    }
    const std::string onDisk = ReadBytes(ExamplePath(c.file));
    ASSERT_FALSE(onDisk.empty());
    EXPECT_TRUE(EncodeProject(*built) == onDisk) << "regenerate with FV_WRITE_EXAMPLES=1 build/bin/unit_examples";
  }
}

// Reading the file must not report an old version, upgrade the row list or mark the project
// modified; 402 is the model the builders set as kModel.
TEST(Examples, LoadWithoutUpgradesOrCorrections) {
  for (const ExampleCase& c : kExamples) {
    SCOPED_TRACE(c.file);
    ProjectData project;
    RunState run;
    const ReadOutcome r = ReadProject(ExamplePath(c.file), project, run);
    ASSERT_EQ(r.Status, ReadStatus::Ok);
    EXPECT_EQ(r.Kind, c.kind);
    EXPECT_FALSE(r.OldVersionNotice);
    EXPECT_FALSE(r.RowListUpgraded);
    EXPECT_FALSE(project.ProjectModified);
    EXPECT_EQ(project.HorsepowerCode, 402);
  }
}

TEST(Examples, LadderHoldsTheConveyorProgram) {
  ProjectData project;
  RunState run;
  ASSERT_EQ(ReadProject(ExamplePath("conveyor.plc"), project, run).Status, ReadStatus::Ok);
  LadderProgram& p = project.Ladder;
  // Junctions are rebuilt after loading, as the builder does before returning, before the ladder
  // is inspected.
  p.RebuildJunctions();
  EXPECT_EQ(DoubleUseList(p), "");
  // Start/stop with the seal-in: M1 in parallel with START, joined below the first contact.
  EXPECT_EQ(ContactText(p.Line(0)), "I1");
  EXPECT_EQ(ContactText(p.Line(0) + kContactOffsets[1]), "i2");
  EXPECT_EQ(CoilText(p.Line(0) + kCoilTypeOffset), "M1");
  EXPECT_EQ(ContactText(p.Line(1)), "M1");
  EXPECT_EQ(p.Line(1)[kLinkOffsets[0]], junction::UpperHalf);
  EXPECT_EQ(p.Line(0)[kLinkOffsets[0]], junction::LowerHalf);

  const TimerSettings fan = DecodeTimer(p.TimerTable[1]);
  EXPECT_EQ(fan.mode, 1);
  EXPECT_EQ(fan.preset[0], 30);
  // The builder sets only the preset; base 1 is the decoded default, so 30 reads as 3.0 s.
  EXPECT_EQ(fan.base[0], 1);
  const AnalogSettings atSpeed = DecodeAnalog(p.AnalogCompareTable[1]);
  EXPECT_EQ(atSpeed.mode, 2);
  EXPECT_EQ(atSpeed.quantity, 1);
  EXPECT_EQ(atSpeed.upper, 4500);
  const CounterSettings starts = DecodeCounter(p.CounterTable[1]);
  EXPECT_EQ(starts.preset, 3);
  EXPECT_EQ(ElementRefText(starts.reset.data()), "I3");
  const ControlSettings drive = DecodeControl(p.ControlBlockTable[1]);
  EXPECT_EQ(drive.setFrequency, 5000);
  EXPECT_EQ(drive.segmentFrequency, 2000);

  EXPECT_EQ(p.CommentLineCount, 5);
  EXPECT_TRUE(p.IsCommentLine(0));
  EXPECT_STREQ(p.LineComments[0].text[0], "Start/stop: S1 starts, S2 stops, M1 holds itself");
  EXPECT_EQ(p.ProgramIndexOf(1), 0);
  EXPECT_STREQ(p.Symbols.label[SymbolIndexOf(ElementKind::I, 1)], "START");
  EXPECT_STREQ(p.Symbols.label[SymbolIndexOf(ElementKind::G, 1)], "FREQ>=45");
}

// Every parameter row must equal its default for model 402 on the 50 Hz basis, except the five
// codes the builder changed.
TEST(Examples, ParameterSetChangesOnlyItsSettingsWithinTheirLimits) {
  ProjectData project;
  RunState run;
  ASSERT_EQ(ReadProject(ExamplePath("conveyor.qpr"), project, run).Status, ReadStatus::Ok);
  EXPECT_EQ(project.ParameterRowCount, kUsedRowCount);
  EXPECT_EQ(project.StationDescriptions[1], "Conveyor 1 infeed belt");
  const struct {
    int code;
    int value;
  } changed[] = {{100, 3}, {301, 500}, {302, 50}, {303, 50}, {908, 1}};
  for (const ParameterRowInfo& row : ParameterRows()) {
    SCOPED_TRACE(row.Code());
    const int setting = project.ParameterTable[row.Group][row.Index].Setting;
    int expected = ComputeDefault(row, 402, true).Value;
    for (const auto& c : changed)
      if (c.code == row.Code()) expected = c.value;
    EXPECT_EQ(setting, expected);
    // A row whose Min equals Max has no range to check, so only its value is compared.
    if (row.Min != row.Max) {
      EXPECT_GE(setting, row.Min);
      EXPECT_LE(setting, row.Max);
    }
  }
}

}  // namespace
}  // namespace fv::examples
