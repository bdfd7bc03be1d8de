// CommPg against fvdrive over a real pseudo-terminal: identity, parameters, limits, broadcast,
// the drive model and every injected fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "DriveProcess.h"
#include "link/CommPg.h"
#include "link/LinkSession.h"
#include "link/RegisterMap.h"
#include "link/TransferEncoding.h"
#include "link/VersionText.h"
#include "project/ParameterTable.h"
#include "tests/unit/ladder/ProgramBuilder.h"

namespace fv::e2e {
namespace {

using link::CommPg;
using link::LinkResult;
namespace reg = link::reg;

// Starts an fvdrive process and opens a session on its link. Tests send single attempts through
// comm_ directly, or go through session_.Request when the session's retry rule is part of what
// they check.
class LinkDrive : public ::testing::Test {
protected:
  // The drive must be running before Open, because the port table is built from its link. A failed
  // ASSERT here leaves only Start, so the calling test goes on with whatever state it reached.
  void Start(std::vector<std::string> args, int baud = 38400)
  {
    drive_ = std::make_unique<DriveProcess>(std::move(args));
    ASSERT_TRUE(drive_->Started());
    // Set before Open so the opened line uses this baud rate.
    session_.settings.baud = baud;
    session_.SetPorts(link::PortTable({drive_->Link()}));
    ASSERT_EQ(session_.Open(), link::OpenResult::Ok);
  }
  void TearDown() override { comm_.ClosePort(); }
  // A reply with no value at index k reads as 0xFFFF, so it never equals the small values these
  // tests expect.
  uint16_t Value(int k = 0) { return comm_.ReplyValue(k).value_or(0xFFFF); }

  std::unique_ptr<DriveProcess> drive_;
  // Single attempts go straight to CommPg; the retry rule is the session's.
  link::LinkSession session_;
  // Bound to the CommPg owned by session_. It is declared after session_, so session_ already
  // exists when this reference is initialised.
  CommPg& comm_ = session_.Comm();
};

TEST_F(LinkDrive, LinksListedStationsOnly)
{
  Start({"--stations", "1-3"});
  for (int st : {1, 2, 3}) {
    comm_.SetStation(static_cast<uint8_t>(st));
    EXPECT_EQ(comm_.LoopbackTest(), LinkResult::Ok) << st;
    // The first seven characters of a reply are ':', the two-digit station and "0800", so each
    // answer carries the address of the station that was asked.
    EXPECT_EQ(comm_.Reply().substr(0, 7), ":0" + std::to_string(st) + "0800");
  }
  comm_.SetStation(4);
  // Station 4 is not in the list "1-3", so every loopback attempt goes unanswered and the retry
  // rule ends in TimeOut.
  EXPECT_EQ(session_.Request([](CommPg& c) { return c.LoopbackTest(); }, link::kLoopbackAttempts), LinkResult::TimeOut);
}

TEST_F(LinkDrive, ServesTcpClientsToo)
{
  // The port number depends on the process id and falls in 20000..39999, so test processes running
  // side by side rarely pick the same one.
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
  // A station with no identity given reports version 230, the same default that
  // IdentityOfEachStation shows as "Ver: 2.30".
  EXPECT_EQ(Value(), 230);
}

TEST_F(LinkDrive, IdentityOfEachStation)
{
  // As the reads below show, the fields after the station number are model 201, version 1234 and
  // password 55. Station 1 keeps the defaults.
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

// Defaults of model 203 from the parameter and model tables, on the 50 Hz and 60 Hz bases.
struct DefaultRow {
  // The parameter code as group times 100 plus index, so 302 is 3-02.
  int code;
  // Raw register values in the parameter's own scaling: 2200 is 220.0 V and 5000 is 50.00 Hz.
  uint16_t at50Hz;
  uint16_t at60Hz;
};
constexpr DefaultRow kModel203Defaults[] = {
    {1, 2200, 2200},     // 0-01 220.0 V
    {2, 87, 87},         // 0-02 8.7 A
    {3, 22, 22},         // 0-03 2.2 kW
    {5, 500, 600},       // 0-05 50/60.0 Hz
    {7, 2200, 2200},     // 0-07 220.0 V
    {300, 5000, 6000},   // 3-00 50/60.00 Hz
    {302, 100, 100},     // 3-02 10.0 s
    {505, 18, 18},       // 5-05
    {1002, 44, 44},      // 10-02 4.4 A
    {1400, 280, 280},    // 14-00
    {1401, 240, 240},    // 14-01
    {1402, 800, 800},    // 14-02
    {1403, 4100, 4100},  // 14-03
    {1500, 203, 203},    // 15-00 the model code
    {1501, 230, 230},    // 15-01 the version
    {1506, 0, 0},        // 15-06
};

// Reads each row with its own request. A failed read ends the helper, so later rows go unchecked
// after the first error.
void ExpectDefaults(CommPg& comm, bool base50Hz)
{
  for (const DefaultRow& row : kModel203Defaults) {
    ASSERT_EQ(comm.ReadParameter(row.code), LinkResult::Ok) << row.code;
    EXPECT_EQ(comm.ReplyValue(0), base50Hz ? row.at50Hz : row.at60Hz) << row.code;
  }
}

TEST_F(LinkDrive, AllParametersReadAsModelDefaults)
{
  Start({"--stations", "1", "--model", "203", "--base", "50"});
  // Every parameter row must answer before any defaults are compared.
  for (const ParameterRowInfo& row : ParameterRows()) EXPECT_EQ(comm_.ReadParameter(row.Code()), LinkResult::Ok) << row.Code();
  ExpectDefaults(comm_, true);
  ASSERT_EQ(comm_.ReadParameter(5), LinkResult::Ok);
  // The reply for 0-05 carries three registers, so a parameter read is not always a single word.
  EXPECT_EQ(link::ReplyRegisterCount(comm_.Reply()), 3);
}

// 1110 and 1111 on 15-06 reset the parameters to the model's 50 Hz or 60 Hz defaults, 1112
// erases the ladder and nothing else; 15-06 reads 0 after each.
TEST_F(LinkDrive, FactoryResetOn1506)
{
  Start({"--stations", "1", "--model", "203"});
  // 3-02 is set to 250 before each reset. ExpectDefaults then finds its default of 100 only if the
  // reset really restored it.
  ASSERT_EQ(comm_.WriteParameter(302, 250), LinkResult::Ok);
  ASSERT_EQ(comm_.WriteParameter(1506, 1110), LinkResult::Ok);
  ExpectDefaults(comm_, true);
  ASSERT_EQ(comm_.WriteParameter(302, 250), LinkResult::Ok);
  ASSERT_EQ(comm_.WriteParameter(1506, 1111), LinkResult::Ok);
  ExpectDefaults(comm_, false);

  // A ten-word ladder frame whose third word, 0xA200, is nonzero, so the erase can be seen.
  const uint16_t frame[10] = {0x1000, 0, 0xA200, 0, 0x0100, 0, 0x0800, 0, 0x8000, 0};
  ASSERT_EQ(comm_.WriteRegisters(reg::Ladder, frame), LinkResult::Ok);
  ASSERT_EQ(comm_.WriteParameter(302, 250), LinkResult::Ok);
  ASSERT_EQ(comm_.WriteParameter(1506, 1112), LinkResult::Ok);
  // After 1112 the ladder reads back as all zeros while 3-02 still holds 250: the ladder erase
  // leaves the parameters alone.
  ASSERT_EQ(comm_.ReadRegisters(reg::Ladder, 10), LinkResult::Ok);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(Value(k), 0) << k;
  ASSERT_EQ(comm_.ReadParameter(302), LinkResult::Ok);
  EXPECT_EQ(Value(), 250);
  ASSERT_EQ(comm_.ReadParameter(1506), LinkResult::Ok);
  EXPECT_EQ(Value(), 0);

  // An unknown reset code is refused with 0x54, the same code as an out-of-range value at 1-00.
  EXPECT_EQ(comm_.WriteParameter(1506, 1113), LinkResult::Exception);
  EXPECT_EQ(comm_.ExceptionCodeOfReply(), 0x54);
}

TEST_F(LinkDrive, ParameterWritesAreChecked)
{
  Start({"--stations", "1"});
  EXPECT_EQ(comm_.WriteParameter(300, 5000), LinkResult::Ok);
  ASSERT_EQ(comm_.ReadFrequencyLimits(), LinkResult::Ok);
  EXPECT_EQ(Value(0), 5000);
  EXPECT_EQ(comm_.WriteParameter(100, 9), LinkResult::Exception);  // 1-00 is 0..3
  EXPECT_EQ(comm_.ExceptionCodeOfReply(), 0x54);
  for (int code : {1500, 1501, 1502, 1503, 1504, 1300, 1304}) {  // identity and line settings
    EXPECT_EQ(comm_.WriteParameter(code, 1), LinkResult::Exception) << code;
    // Identity and line-setting parameters are refused with 0x55, not with the range code 0x54.
    EXPECT_EQ(comm_.ExceptionCodeOfReply(), 0x55) << code;
  }
  // Register 1000 lies outside the map, so the read is refused with 0x52.
  EXPECT_EQ(comm_.ReadRegisters(1000, 1), LinkResult::Exception);
  EXPECT_EQ(comm_.ExceptionCodeOfReply(), 0x52);
}

// Rows without a range to test (Min = Max) take what a parameter Write sends, such as the value
// just read back.
TEST_F(LinkDrive, RowsWithoutRangeTakeTheirValueBack)
{
  Start({"--stations", "3", "--model", "203"});
  comm_.SetStation(3);
  // The frame a parameter Write sends for 0-01 = 220.0.
  ASSERT_EQ(link::BuildWriteFrame(3, 1, std::vector<uint16_t>{2200}), ":03100001000102089849\r\n");
  EXPECT_EQ(comm_.WriteParameter(1, 2200), LinkResult::Ok);
  for (int code : {1, 2, 3, 4, 5, 1002, 1400, 1401, 1402, 1403, 1404}) {
    ASSERT_EQ(comm_.ReadParameter(code), LinkResult::Ok) << code;
    const uint16_t value = Value();
    EXPECT_EQ(comm_.WriteParameter(code, value), LinkResult::Ok) << code;
    // value + 1 is accepted because these rows have no range. The cast wraps 0xFFFF to 0, so a
    // value of 0xFFFF cannot make the write fail.
    EXPECT_EQ(comm_.WriteParameter(code, static_cast<uint16_t>(value + 1)), LinkResult::Ok) << code;
    ASSERT_EQ(comm_.ReadParameter(code), LinkResult::Ok) << code;
    EXPECT_EQ(Value(), static_cast<uint16_t>(value + 1)) << code;
  }
}

// A drive that answers every request 600 ms late: with the retry rule each read either times out
// or gives the drive's own value, never the value of the request before.
TEST_F(LinkDrive, LateDriveNeverGivesAnotherRequestsValue)
{
  // With late=600 every request is answered 600 ms late.
  Start({"--stations", "1", "--fault", "late=600"});
  const std::pair<uint16_t, uint16_t> reads[] = {{reg::Version, 230}, {reg::HorsepowerCode, 1205}, {reg::Password, 0}};
  for (auto [first, value] : reads) {
    // Goes through the session's retry rule. Ok is accepted only together with this register's own
    // value, so an answer that belongs to the previous read fails the check.
    const LinkResult r = session_.Request([first](CommPg& c) { return c.ReadRegisters(first, 1); });
    if (r == LinkResult::Ok)
      EXPECT_EQ(Value(), value) << first;
    else
      EXPECT_EQ(r, LinkResult::TimeOut) << first;
  }
}

TEST_F(LinkDrive, BroadcastWriteIsCarriedOutWithoutReply)
{
  Start({"--stations", "1-2"});
  comm_.SetStation(link::kBroadcastStation);
  // A broadcast write gets no reply, so TimeOut is the expected result. The reads below show that
  // every station still stored 4321.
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
  // A last reply digit of '1' means the ladder is running after RunLadder.
  EXPECT_EQ(comm_.LastDigitOfReply(), '1');
  EXPECT_EQ(comm_.ClearLadder(), LinkResult::Ok);
  ASSERT_EQ(comm_.ReadRegisters(reg::Ladder, 10), LinkResult::Ok);
  EXPECT_EQ(Value(2), 0);
}

TEST_F(LinkDrive, DriveModelRunsUpAndReportsFault)
{
  // "7@2" gives station 2 fault code 7, which the status reply carries in the low byte of word 1.
  // Station 1 has no fault.
  Start({"--stations", "1-2", "--fault-code", "7@2"});
  ASSERT_EQ(comm_.WriteRegister(reg::FrequencyCommand, 1000), LinkResult::Ok);
  const uint16_t run[] = {1};
  ASSERT_EQ(comm_.WriteRegisters(reg::CommandWord, run), LinkResult::Ok);
  // 400 ms lets the drive model run up. Output values are nonzero only once it is turning.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_EQ(comm_.ReadDriveStatus(), LinkResult::Ok);
  EXPECT_EQ(Value(0) & 1, 1);
  ASSERT_EQ(comm_.ReadDriveValues(), LinkResult::Ok);
  // Word 0 of the drive values is the commanded 1000. Words 1-3 only need to have left zero.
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
  // A single rung built byte by byte: contact I1, two wire cells, then coil Q1 of type 0x03.
  uint8_t* line = program.Line(0);
  line[kContactOffsets[0]] = 'I';
  line[kContactOffsets[0] + 1] = '1';
  for (int c : {1, 2}) line[kContactOffsets[c]] = line[kContactOffsets[c] + 1] = '-';  // wires to the coil
  line[kCoilTypeOffset] = 0x03;
  line[kCoilKindOffset] = 'Q';
  line[kCoilNumberOffset] = '1';
  program.RebuildJunctions();
  // EncodeProgram splits the program into register blocks. Each block is written at its own first
  // register.
  for (const auto& block : link::EncodeProgram(program, 6000)) {
    const auto written = std::span<const uint16_t>(block.values);
    ASSERT_EQ(comm_.WriteRegisters(block.first, written), LinkResult::Ok) << block.first;
  }
  ASSERT_EQ(comm_.RunLadder(), LinkResult::Ok);
  auto outputs = [&] {
    EXPECT_EQ(comm_.ReadIoImage(), LinkResult::Ok);
    // Picks the outputs word out of the I/O image reply by its offset from the start of the image.
    return Value(reg::ImageOutputs - reg::IoImage);
  };
  // 1-00 is not 3 yet: the ladder does not scan.
  ASSERT_EQ(comm_.WriteForce(0, 0x0100), LinkResult::Ok);
  // 900 ms spans many scans. Q1 staying 0 here shows the ladder does not run until 1-00 is 3.
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_EQ(outputs(), 0);
  ASSERT_EQ(comm_.WriteParameter(100, 3), LinkResult::Ok);
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  // 0x0100 is Q1, set by I1 forced on through force word 0.
  EXPECT_EQ(outputs(), 0x0100);
  ASSERT_EQ(comm_.ReadDriveStatus(), LinkResult::Ok);
  EXPECT_EQ(Value(2) & (1 << 10), 1 << 10);  // relay R1 follows Q1
  ASSERT_EQ(comm_.WriteForce(0, 0), LinkResult::Ok);
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_EQ(outputs(), 0);
}

// The drive's PLC keeps its timers and counters running from scan to scan: a free-running timer
// T1 is the clock of the test, T2 (1.2 s) switches Q2, and C1 counts the pulses of I1 down from
// 5 (direction input i7, so down while I7 is off) and switches Q1 at 0.
TEST_F(LinkDrive, BuiltInPlcRunsTimersAndCountsDown)
{
  Start({"--stations", "1"});
  LadderProgram program;
  test::Rung(program, 0, "I1", "--", "--", "C1");
  test::Rung(program, 1, "C1", "--", "--", "Q1");
  test::Rung(program, 2, "--", "--", "--", "T1");
  test::Rung(program, 3, "--", "--", "--", "T2");
  test::Rung(program, 4, "T2", "--", "--", "Q2");
  // Timer n gets on-delay mode, a BCD preset, no reference input and a 0.1 s base. T1's preset of
  // 9999 keeps it counting for the whole test.
  auto timer = [&](int n, int preset) {
    auto& d = program.TimerTable[n].d;
    d[0] = 1 << 4;  // on-delay
    test::SetBcd(&d[1], preset);
    test::SetRef(&d[5], "  ");
    d[7] = 0x11;  // 0.1 s: 4 per scan
  };
  timer(1, 9999);
  timer(2, 12);
  auto& c = program.CounterTable[1].d;
  c[0] = 1 << 4;  // mode 1, no overtaking
  test::SetBcd(&c[1], 5);
  test::SetRef(&c[3], "i7");
  test::SetRef(&c[5], "  ");
  program.RebuildJunctions();
  for (const auto& block : link::EncodeProgram(program, 6000))
    ASSERT_EQ(comm_.WriteRegisters(block.first, std::span<const uint16_t>(block.values)), LinkResult::Ok) << block.first;
  ASSERT_EQ(comm_.WriteParameter(100, 3), LinkResult::Ok);
  ASSERT_EQ(comm_.RunLadder(), LinkResult::Ok);

  auto read = [&](link::FunctionValueKind kind, int n) {
    EXPECT_EQ(comm_.ReadFunctionValue(kind, n), LinkResult::Ok);
    return Value(0);
  };
  // Waits until the drive has run n more scans, told by T1's elapsed time.
  auto scans = [&](int n) {
    // Returns once T1 has gained 4*n ticks, polling every 20 ms at most 500 times. This ties each
    // step to whole scans instead of wall time.
    const int start = read(link::FunctionValueKind::Timer, 1);
    for (int i = 0; i < 500 && read(link::FunctionValueKind::Timer, 1) < start + 4 * n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  auto outputs = [&] {
    EXPECT_EQ(comm_.ReadIoImage(), LinkResult::Ok);
    return Value(reg::ImageOutputs - reg::IoImage);
  };
  scans(2);
  // Two scans after start C1 still holds its preset of 5.
  EXPECT_EQ(read(link::FunctionValueKind::Counter, 1), 5);
  for (int pulse = 1; pulse <= 7; ++pulse) {
    ASSERT_EQ(comm_.WriteForce(0, 0x0100), LinkResult::Ok);
    scans(1);
    ASSERT_EQ(comm_.WriteForce(0, 0), LinkResult::Ok);
    scans(1);
    // Each on/off pulse of I1 counts C1 down by one and stops at zero. Pulses 1 to 7 give 4, 3, 2,
    // 1, 0, 0, 0.
    EXPECT_EQ(read(link::FunctionValueKind::Counter, 1), std::max(5 - pulse, 0)) << pulse;
    // After pulse 4 C1 reads 1, so Q1 must still be off.
    if (pulse == 4) EXPECT_EQ(outputs() & 0x0100, 0);
  }
  scans(1);
  // 0x0100 is Q1, switched on once C1 reached zero, and 0x0200 is Q2, switched on by T2.
  EXPECT_EQ(outputs(), 0x0300);  // Q1 from C1, Q2 from T2
  // T2 stops at its preset of 12, which is 1.2 s at the 0.1 s base.
  EXPECT_EQ(read(link::FunctionValueKind::Timer, 2), 12);
}

struct FaultCase {
  const char* name;
  std::vector<std::string> args;
  // The result expected from the first version read at station 1, which carries the fault.
  LinkResult first;
};

class LinkDriveFault : public LinkDrive, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(LinkDriveFault, InjectedFault)
{
  Start(GetParam().args);
  EXPECT_EQ(comm_.ReadVersion(), GetParam().first);
  // Station 2 is always healthy, whatever happened before on the line.
  comm_.SetStation(2);
  // The pause lies between the faulted exchange and the next request. Station 2 must still read
  // 230, so a fault at station 1 must not spoil the request that follows it.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(comm_.ReadVersion(), LinkResult::Ok);
  EXPECT_EQ(Value(), 230);
}

// Each case faults station 1 only. Station 2 is listed in every case so the recovery check has a
// healthy station to ask.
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
