// Parameter reads in blocks against fvdrive: whatever the drive does with blocks (answers them,
// refuses them, answers them short or with the wrong registers, fails now and then), the values
// read are those that single reads give.
#include <gtest/gtest.h>

#include <random>

#include "DriveProcess.h"
#include "link/LinkProcedures.h"
#include "link/ParameterReads.h"
#include "link/RegisterMap.h"
#include "project/ProjectFile.h"
#include "project/ProjectReset.h"
#include "tests/support/ScriptedLinkUi.h"

namespace fv::e2e {
namespace {

using link::ProcedureResult;

// Every parameter register but the identity a Read checks holds a value of its own.
std::vector<std::string> Scrambled(unsigned seed)
{
  std::mt19937 random(seed);
  std::vector<std::string> args{"--stations", "1", "--model", "1205"};
  for (int code : link::MappedParameterCodes()) {
    const uint16_t r = link::ParameterRegister(code);
    if (r == link::reg::HorsepowerCode || r == link::reg::Version) continue;
    args.insert(args.end(), {"--set", std::to_string(r) + "=" + std::to_string(random() % 1000)});
  }
  return args;
}

struct Reading {
  std::string project;  // the project file after the Read; empty when it failed
  int requests = 0;
};

// A parameter Read of station 1 into a new project.
Reading Read(std::vector<std::string> args, bool blocks)
{
  DriveProcess drive(std::move(args));
  EXPECT_TRUE(drive.Started());
  link::LinkSession session;
  session.SetPorts(link::PortTable({drive.Link()}));
  session.allowBlockReads = blocks;
  RunState run;
  test::ScriptedLinkUi ui;
  ProjectData project;
  project.LadderPage = false;
  ResetForNew(project, run);
  ReinitialiseDocumentTables(project);
  Reading out;
  if (link::LinkStations(session, run, ui, "1", false) != ProcedureResult::Done) return out;
  session.SetTrace([&](const link::FrameTrace&) { ++out.requests; });
  if (link::ReadTransfer(session, project, run, ui, {1, false}).result != ProcedureResult::Done) return out;
  EXPECT_TRUE(ui.messages.empty()) << testing::PrintToString(ui.Shown());
  out.project = EncodeProject(project);
  return out;
}

struct BlockCase {
  const char* name;
  std::vector<std::string> faults;
  int mostRequests;  // what the Read may take at most
};

class BlockReads : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockReads, GiveTheValuesOfSingleReads)
{
  for (unsigned seed : {1u, 2u}) {
    std::vector<std::string> args = Scrambled(seed);
    const Reading single = Read(args, false);
    ASSERT_FALSE(single.project.empty());
    // Two identity reads and one request per parameter.
    EXPECT_EQ(single.requests, 2 + static_cast<int>(link::MappedParameterCodes().size()));

    args.insert(args.end(), GetParam().faults.begin(), GetParam().faults.end());
    const Reading blocks = Read(args, true);
    ASSERT_FALSE(blocks.project.empty()) << "seed " << seed;
    EXPECT_EQ(blocks.project, single.project) << "seed " << seed;
    EXPECT_LE(blocks.requests, GetParam().mostRequests) << "seed " << seed;
    RecordProperty(std::string("requests_seed") + std::to_string(seed), blocks.requests);
  }
}

// The drive's requests: 3 for the link, then 2 identity reads, then the parameters.
INSTANTIATE_TEST_SUITE_P(
    Drives, BlockReads,
    ::testing::Values(BlockCase{"Answered", {}, 70},
                      BlockCase{"Refused", {"--no-block-reads"}, 165},
                      BlockCase{"RefusedWithAddressError", {"--fault", "block-exception=0x52"}, 165},
                      BlockCase{"AnsweredShort", {"--fault", "block-short"}, 165},
                      BlockCase{"AnsweredWithTheNextRegisters", {"--fault", "block-wrong"}, 175},
                      // After the probe: one block refused, one cut short, one lost.
                      BlockCase{"RefusedOnceLater", {"--fault", "block-exception#26+1"}, 170},
                      BlockCase{"ShortOnceLater", {"--fault", "block-short#26+1"}, 170},
                      BlockCase{"LostOnceLater", {"--fault", "no-reply#26+1"}, 90},
                      BlockCase{"BadLrcOnceLater", {"--fault", "bad-lrc#26+1"}, 170}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(BlockReadsProbe, IsMadeOncePerStationAndLine)
{
  DriveProcess drive(Scrambled(3));
  ASSERT_TRUE(drive.Started());
  link::LinkSession session;
  session.SetPorts(link::PortTable({drive.Link()}));
  RunState run;
  test::ScriptedLinkUi ui;
  ASSERT_EQ(link::LinkStations(session, run, ui, "1", false), ProcedureResult::Done);
  EXPECT_EQ(session.BlockReadsFor(1), link::BlockReads::Unknown);
  const std::vector<int>& codes = link::MappedParameterCodes();
  link::ParameterReads first(session, codes);
  std::vector<std::pair<int, uint16_t>> got;
  while (!first.Finished()) ASSERT_EQ(first.Next(got), link::LinkResult::Ok);
  EXPECT_EQ(session.BlockReadsFor(1), link::BlockReads::Allowed);
  link::ParameterReads second(session, codes);
  while (!second.Finished()) ASSERT_EQ(second.Next(got), link::LinkResult::Ok);
  // The second Read has no probe: a block per request throughout.
  EXPECT_LT(second.Requests(), first.Requests());
  EXPECT_EQ(second.FallBacks(), 0);
  // A new line learns afresh.
  session.Close();
  ASSERT_EQ(session.Open(), link::OpenResult::Ok);
  EXPECT_EQ(session.BlockReadsFor(1), link::BlockReads::Unknown);
}

}  // namespace
}  // namespace fv::e2e
