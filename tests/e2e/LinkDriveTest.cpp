// CommPg against fvdrive over a real pseudo-terminal: identity, parameters, limits, broadcast,
// the drive model and every injected fault.
#include <gtest/gtest.h>

#include <thread>

#include "DriveProcess.h"
#include "link/CommPg.h"
#include "link/RegisterMap.h"
#include "link/TransferEncoding.h"
#include "link/VersionText.h"
#include "project/ParameterTable.h"

namespace fv::e2e {
namespace {

using link::CommPg;
using link::LinkResult;
namespace reg = link::reg;

class LinkDrive : public ::testing::Test {
protected:
  void Start(std::vector<std::string> args, int baud = 38400)
  {
    drive_ = std::make_unique<DriveProcess>(std::move(args));
    ASSERT_TRUE(drive_->Started());
    link::LineSettings s;
    s.baud = baud;
    ASSERT_EQ(comm_.OpenPort(s, link::PortTable({drive_->Link()})), link::OpenResult::Ok);
  }
  void TearDown() override { comm_.ClosePort(); }
  uint16_t Value(int k = 0) { return comm_.ReplyValue(k).value_or(0xFFFF); }

  std::unique_ptr<DriveProcess> drive_;
  CommPg comm_;
};

TEST_F(LinkDrive, LinksListedStationsOnly)
{
  Start({"--stations", "1-3"});
  for (int st : {1, 2, 3}) {
    comm_.SetStation(static_cast<uint8_t>(st));
    EXPECT_EQ(comm_.LoopbackTest(), LinkResult::Ok) << st;
    EXPECT_EQ(comm_.Reply().substr(0, 7), ":0" + std::to_string(st) + "0800");
  }
  comm_.SetStation(4);
  EXPECT_EQ(CommPg::WithRetry([&] { return comm_.LoopbackTest(); }, link::kLoopbackAttempts), LinkResult::TimeOut);
}

TEST_F(LinkDrive, ServesTcpClientsToo)
{
  const std::string port = std::to_string(20000 + getpid() % 20000);
  drive_ = std::make_unique<DriveProcess>(std::vector<std::string>{"--stations", "2", "--tcp", port});
  ASSERT_TRUE(drive_->Started());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  link::LineSettings settings;
  settings.port = 2;  // any port number can stand for the gateway
  const auto table = link::PortTable(link::PortTable::SplitList("/dev/null,tcp://127.0.0.1:" + port));
  ASSERT_EQ(comm_.OpenPort(settings, table), link::OpenResult::Ok);
  comm_.SetStation(2);
  ASSERT_EQ(comm_.ReadVersion(), LinkResult::Ok);
  EXPECT_EQ(Value(), 230);
}

TEST_F(LinkDrive, IdentityOfEachStation)
{
  Start({"--stations", "1", "--station", "7:201:1234:55"});
  comm_.SetStation(7);
  ASSERT_EQ(comm_.ReadVersion(), LinkResult::Ok);
  EXPECT_EQ(link::VersionText(Value()), "Ver: 12.34");
  ASSERT_EQ(comm_.ReadHorsepowerCode(), LinkResult::Ok);
  EXPECT_EQ(Value(), 201);
  ASSERT_EQ(comm_.ReadRegisters(reg::Password, 1), LinkResult::Ok);
  EXPECT_EQ(Value(), 55);
  comm_.SetStation(1);
  ASSERT_EQ(comm_.ReadVersion(), LinkResult::Ok);
  EXPECT_EQ(link::VersionText(Value()), "Ver: 2.30");
}

TEST_F(LinkDrive, AllParametersReadAsModelDefaults)
{
  Start({"--stations", "1", "--model", "203", "--base", "50"});
  for (const ParameterRowInfo& row : ParameterRows()) {
    ASSERT_EQ(comm_.ReadParameter(row.Code()), LinkResult::Ok) << row.Code();
    const int32_t expected = row.Code() == 1501 ? 230 : ComputeDefault(row, 203, true).Value;
    EXPECT_EQ(Value(), static_cast<uint16_t>(expected)) << row.Code();
  }
  ASSERT_EQ(comm_.ReadParameter(5), LinkResult::Ok);
  EXPECT_EQ(link::ReplyRegisterCount(comm_.Reply()), 3);
}

TEST_F(LinkDrive, ParameterWritesAreChecked)
{
  Start({"--stations", "1"});
  EXPECT_EQ(comm_.WriteParameter(300, 5000), LinkResult::Ok);
  ASSERT_EQ(comm_.ReadFrequencyLimits(), LinkResult::Ok);
  EXPECT_EQ(Value(0), 5000);
  EXPECT_EQ(comm_.WriteParameter(100, 9), LinkResult::Exception);  // 1-00 is 0..3
  EXPECT_EQ(comm_.ExceptionCodeOfReply(), 0x54);
  EXPECT_EQ(comm_.WriteParameter(1500, 1), LinkResult::Exception);  // 15-00 is read-only
  EXPECT_EQ(comm_.ExceptionCodeOfReply(), 0x55);
  EXPECT_EQ(comm_.ReadRegisters(1000, 1), LinkResult::Exception);
  EXPECT_EQ(comm_.ExceptionCodeOfReply(), 0x52);
}

TEST_F(LinkDrive, BroadcastWriteIsCarriedOutWithoutReply)
{
  Start({"--stations", "1-2"});
  comm_.SetStation(link::kBroadcastStation);
  EXPECT_EQ(comm_.WriteRegister(reg::Password, 4321), LinkResult::TimeOut);
  for (uint8_t st : {1, 2}) {
    comm_.SetStation(st);
    ASSERT_EQ(comm_.ReadRegisters(reg::Password, 1), LinkResult::Ok);
    EXPECT_EQ(Value(), 4321);
  }
}

TEST_F(LinkDrive, LadderRegistersRunStateAndClear)
{
  Start({"--stations", "1"});
  const uint16_t frame[10] = {0x1000, 0, 0xA200, 0, 0x0100, 0, 0x0800, 0, 0x8000, 0};
  ASSERT_EQ(comm_.WriteRegisters(reg::Ladder, frame), LinkResult::Ok);
  ASSERT_EQ(comm_.ReadRegisters(reg::Ladder, 10), LinkResult::Ok);
  EXPECT_EQ(Value(2), 0xA200);
  EXPECT_EQ(comm_.RunLadder(), LinkResult::Ok);
  ASSERT_EQ(comm_.ReadRunState(), LinkResult::Ok);
  EXPECT_EQ(comm_.LastDigitOfReply(), '1');
  EXPECT_EQ(comm_.ClearLadder(), LinkResult::Ok);
  ASSERT_EQ(comm_.ReadRegisters(reg::Ladder, 10), LinkResult::Ok);
  EXPECT_EQ(Value(2), 0);
}

TEST_F(LinkDrive, DriveModelRunsUpAndReportsFault)
{
  Start({"--stations", "1-2", "--fault-code", "7@2"});
  ASSERT_EQ(comm_.WriteRegister(reg::FrequencyCommand, 1000), LinkResult::Ok);
  const uint16_t run[] = {1};
  ASSERT_EQ(comm_.WriteRegisters(reg::CommandWord, run), LinkResult::Ok);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_EQ(comm_.ReadDriveStatus(), LinkResult::Ok);
  EXPECT_EQ(Value(0) & 1, 1);
  ASSERT_EQ(comm_.ReadDriveValues(), LinkResult::Ok);
  EXPECT_EQ(Value(0), 1000);
  EXPECT_GT(Value(1), 0);
  EXPECT_GT(Value(2), 0);
  EXPECT_GT(Value(3), 0);
  comm_.SetStation(2);
  ASSERT_EQ(comm_.ReadDriveStatus(), LinkResult::Ok);
  EXPECT_EQ(Value(1) & 0xFF, 7);
}

TEST_F(LinkDrive, BuiltInPlcRunsTheWrittenLadder)
{
  Start({"--stations", "1"});
  LadderProgram program;
  uint8_t* line = program.Line(0);
  line[kContactOffsets[0]] = 'I';
  line[kContactOffsets[0] + 1] = '1';
  for (int c : {1, 2}) line[kContactOffsets[c]] = line[kContactOffsets[c] + 1] = '-';  // wires to the coil
  line[kCoilTypeOffset] = 0x03;
  line[kCoilKindOffset] = 'Q';
  line[kCoilNumberOffset] = '1';
  program.RebuildJunctions();
  for (const auto& block : link::EncodeProgram(program, 6000)) {
    const auto written = std::span<const uint16_t>(block.values);
    ASSERT_EQ(comm_.WriteRegisters(block.first, written), LinkResult::Ok) << block.first;
  }
  ASSERT_EQ(comm_.RunLadder(), LinkResult::Ok);
  auto outputs = [&] {
    EXPECT_EQ(comm_.ReadIoImage(), LinkResult::Ok);
    return Value(reg::ImageOutputs - reg::IoImage);
  };
  // 1-00 is not 3 yet: the ladder does not scan.
  ASSERT_EQ(comm_.WriteForce(0, 0x0100), LinkResult::Ok);
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_EQ(outputs(), 0);
  ASSERT_EQ(comm_.WriteParameter(100, 3), LinkResult::Ok);
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_EQ(outputs(), 0x0100);
  ASSERT_EQ(comm_.ReadDriveStatus(), LinkResult::Ok);
  EXPECT_EQ(Value(2) & (1 << 10), 1 << 10);  // relay R1 follows Q1
  ASSERT_EQ(comm_.WriteForce(0, 0), LinkResult::Ok);
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_EQ(outputs(), 0);
}

struct FaultCase {
  const char* name;
  std::vector<std::string> args;
  LinkResult first;
};

class LinkDriveFault : public LinkDrive, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LinkDriveFault, InjectedFault)
{
  Start(GetParam().args);
  EXPECT_EQ(comm_.ReadVersion(), GetParam().first);
  // Station 2 is always healthy, whatever happened before on the line.
  comm_.SetStation(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(comm_.ReadVersion(), LinkResult::Ok);
  EXPECT_EQ(Value(), 230);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LinkDriveFault,
    ::testing::Values(FaultCase{"NoReply", {"--stations", "1-2", "--fault", "no-reply@1"}, LinkResult::TimeOut},
                      FaultCase{"BadLrc", {"--stations", "1-2", "--fault", "bad-lrc@1"}, LinkResult::BadReply},
                      FaultCase{"LowerCase", {"--stations", "1-2", "--fault", "lower-case@1"}, LinkResult::BadReply},
                      FaultCase{"LateReplyPurged", {"--stations", "1-2", "--fault", "late=650@1"}, LinkResult::TimeOut},
                      FaultCase{"Exception", {"--stations", "1-2", "--fault", "exception=135:0x52@1"},
                                LinkResult::Exception}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fv::e2e
