// LinkSession's retry rule and standard outcome messages, and the broadcast rules of Write, with
// a register-only station on an in-process line and the scripted LinkUi.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "link/LinkProcedures.h"
#include "link/RegisterMap.h"
#include "project/ProjectReset.h"
#include "tests/support/ScriptedLinkUi.h"
#include "tests/unit/link/FakeStation.h"

namespace fv::link {
namespace {

// A station that holds registers and answers 03, 06, 10 and 08 at once; the next `drop` requests
// go unanswered, the next `corrupt` get a wrong LRC; reads above register 1000 are refused.
class RegisterStation {
public:
  RegisterStation(std::unique_ptr<SerialLine> end, int address)
      : regs(1024, 0), address_(address),
        station_(std::move(end), [this](const std::string& frame, int) { return Reply(frame); })
  {
  }
  std::vector<std::string> Requests() const { return station_.Requests(); }

  std::vector<uint16_t> regs;  // set by the test only while no request is under way
  std::atomic<int> drop{0};
  std::atomic<int> corrupt{0};
  // Real stations never answer address 0; answering spares the tests the 500 ms wait.
  std::atomic<bool> answerBroadcast{false};

private:
  std::optional<std::string> Reply(const std::string& frame)
  {
    std::string reply = Answer(frame);
    if (reply.empty()) return std::nullopt;
    if (drop > 0) {
      --drop;
      return std::nullopt;
    }
    if (corrupt > 0) {
      --corrupt;
      reply[reply.size() - 3] = reply[reply.size() - 3] == '0' ? '1' : '0';
    }
    return reply;
  }
  std::string Answer(const std::string& frame)
  {
    const auto b = DecodeFrameBytes(frame);
    if (!b || b->size() < 6) return {};
    const int st = static_cast<uint8_t>((*b)[0]);
    if (st != address_ && !(st == 0 && answerBroadcast)) return {};
    auto word = [&](size_t at) { return static_cast<uint16_t>((static_cast<uint8_t>((*b)[at]) << 8) | static_cast<uint8_t>((*b)[at + 1])); };
    const uint8_t function = static_cast<uint8_t>((*b)[1]);
    const uint16_t first = word(2), count = word(4);
    switch (function) {
      case 0x03: {
        if (first + count > 1000) return BuildExceptionReply(static_cast<uint8_t>(st), function, 0x52);
        std::vector<uint16_t> v(regs.begin() + first, regs.begin() + first + count);
        return BuildReadReply(static_cast<uint8_t>(st), v);
      }
      case 0x06: regs[first] = count; return frame;
      case 0x10: {
        for (size_t i = 0; i < count; ++i) regs[first + i] = word(7 + 2 * i);
        const uint16_t head[] = {first, count};
        return BuildFrame(static_cast<uint8_t>(st), 0x10, head);
      }
      case 0x08: return frame;
    }
    return BuildExceptionReply(static_cast<uint8_t>(st), function, 0x51);
  }

  int address_;
  FakeStation station_;  // last: its thread starts once the registers exist
};

class Session : public ::testing::Test {
protected:
  void SetUp() override
  {
    auto [near, far] = MakeLinePair();
    station_ = std::make_unique<RegisterStation>(std::move(far), 1);
    ASSERT_EQ(session_.Open(std::move(near)), OpenResult::Ok);
    session_.SetLinked(true);
    session_.SetStation(1);
  }
  int Count(std::string_view prefix) const
  {
    int n = 0;
    for (const auto& r : station_->Requests()) n += r.rfind(prefix, 0) == 0;
    return n;
  }

  LinkSession session_;
  std::unique_ptr<RegisterStation> station_;
  test::ScriptedLinkUi ui_;
  RunState run_;
};

TEST_F(Session, ThirdAttemptCarriesTheRequest)
{
  station_->drop = 1;
  station_->corrupt = 1;
  station_->regs[reg::Version] = 230;
  EXPECT_TRUE(session_.RequestOrReport([](CommPg& c) { return c.ReadVersion(); }, ui_));
  EXPECT_EQ(session_.Value(), 230);
  EXPECT_EQ(station_->Requests().size(), 3u);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Session, FailuresAfterTheLastAttemptShowTheirMessage)
{
  struct Case {
    const char* name;
    int drop, corrupt;
    uint16_t reg;
    OutcomeStyle style;
    LinkMessage::Kind kind;
    int id;
    bool beep;
    size_t requests;
  };
  const Case cases[] = {
      {"time-out", 3, 0, reg::Version, {}, LinkMessage::Kind::Dialog, ui::TimeOutDialog, true, 3},
      {"quiet time-out", 3, 0, reg::Version, {.timeOutBeep = false}, LinkMessage::Kind::Dialog, ui::TimeOutDialog, false, 3},
      {"bad reply", 0, 3, reg::Version, {}, LinkMessage::Kind::Dialog, ui::CheckSumDialog, true, 3},
      {"exception, never retried", 0, 0, 1000, {}, LinkMessage::Kind::Exception, 0x52, true, 1},
  };
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.messages.clear();
    station_->drop = c.drop;
    station_->corrupt = c.corrupt;
    const uint16_t r = c.reg;
    EXPECT_FALSE(session_.RequestOrReport([r](CommPg& comm) { return comm.ReadRegisters(r, 1); }, ui_, c.style));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].kind, c.kind);
    EXPECT_EQ(ui_.messages[0].id, c.id);
    EXPECT_EQ(ui_.messages[0].beep, c.beep);
    EXPECT_EQ(station_->Requests().size() - sent, c.requests);
    sent = station_->Requests().size();
  }
  EXPECT_EQ(ui_.Describe(ui_.messages[0]), "Address Error !");
}

TEST_F(Session, NoReplyFromTheBroadcastAddressIsDelivery)
{
  session_.SetStation(kBroadcastStation);
  EXPECT_EQ(session_.Request([](CommPg& c) { return c.WriteRegister(reg::Password, 0); }), LinkResult::Ok);
  EXPECT_EQ(station_->Requests().size(), 1u);
}

// The analog block 1 frame of a ladder Write, without station and LRC.
std::string AnalogFrameBody(const std::vector<std::string>& requests, const std::string& station)
{
  for (const auto& r : requests)
    if (r.rfind(":" + station + "1002C0", 0) == 0) return r.substr(3, r.size() - 7);
  return {};
}

TEST_F(Session, BroadcastLadderWriteSkipsTheReadsAndKeepsTheLastUpperLimit)
{
  ProjectData project;
  project.LadderPage = true;
  auto& d = project.Ladder.AnalogCompareTable[1].d;
  d[0] = 0x24;  // mode 2, quantity V4
  d[6] = 2;     // a frequency
  IntToBcdPair(3000, d[1], d[2]);
  station_->answerBroadcast = true;

  // Nothing read yet: the default limit, the same as a station whose 3-00 holds 65000.
  WriteReport w = WriteTransfer(session_, project, run_, ui_, ",", false);
  ASSERT_EQ(w.result, ProcedureResult::Done);
  EXPECT_EQ(w.written, std::vector<int>{0});
  EXPECT_EQ(Count(":0003"), 0);  // no version, no frequency limits
  const std::string atDefault = AnalogFrameBody(station_->Requests(), "00");
  ASSERT_FALSE(atDefault.empty());
  station_->regs[reg::FrequencyUpper] = 65000;
  ASSERT_EQ(WriteTransfer(session_, project, run_, ui_, "1", false).result, ProcedureResult::Done);
  EXPECT_EQ(AnalogFrameBody(station_->Requests(), "01"), atDefault);

  // A station told 60.00 Hz: the next broadcast converts with that limit (3000 -> 500).
  station_->regs[reg::FrequencyUpper] = 6000;
  ASSERT_EQ(WriteTransfer(session_, project, run_, ui_, "1", false).result, ProcedureResult::Done);
  ASSERT_EQ(WriteTransfer(session_, project, run_, ui_, "-", false).result, ProcedureResult::Done);
  std::string last;
  for (const auto& r : station_->Requests())
    if (r.rfind(":001002C0", 0) == 0) last = r.substr(3, r.size() - 7);
  EXPECT_EQ(last.substr(12, 8), "022401F4");  // mode and quantity, then 500
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Session, BroadcastParameterWriteHasNoHorsepowerCheck)
{
  ProjectData project;
  RunState run;
  project.LadderPage = false;
  ResetForNew(project, run);
  ReinitialiseDocumentTables(project);
  project.ParameterTable[15][0].Setting = 203;  // no station could be asked to match it
  station_->answerBroadcast = true;
  const WriteReport w = WriteTransfer(session_, project, run_, ui_, ",-,", false);
  EXPECT_EQ(w.result, ProcedureResult::Done) << ::testing::PrintToString(ui_.Shown());
  EXPECT_EQ(w.written, std::vector<int>{0});
  EXPECT_EQ(Count(":0003"), 0);
  EXPECT_EQ(Count(":0010"), 145);
  EXPECT_EQ(Count(":01"), 0);
}

}  // namespace
}  // namespace fv::link
