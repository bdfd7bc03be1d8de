// What the monitor windows' buttons and edits do to a station's requests, the texts of its
// fields, and how the all-station monitor's panes are set up.
#include <gtest/gtest.h>

#include "app/Notifications.h"
#include "monitor/Monitor.h"
#include "monitor/MonitorPanel.h"
#include "project/ProjectData.h"
#include "project/RunState.h"

namespace fv::monitor {
namespace {

// Refusal texts are passed into each entry call; refusal messages are built from these, for
// example the "Code:" prefix checked in the data test.
const RangeTexts kTexts{"Over Range !!\n\n", "Code:", "Range Value:"};

// Each test gets a fresh MonitorState and RunState, shared by all the calls within that test.
class Panel : public ::testing::Test {
 protected:
  MonitorState state_;
  RunState run_;
};

// Run and Stop cancel each other, and so do Forward and Reverse, but Run and Reverse can both be
// pending. Fault reset stands alone.
TEST_F(Panel, DriveButtonsSetTheirRequestAndClearTheOpposite)
{
  struct Case {
    const char* name;
    std::vector<DriveButton> presses;
    bool run, stop, forward, reverse, reset;
  };
  const Case cases[] = {
      {"RUN", {DriveButton::Run}, true, false, false, false, false},
      {"RUN then STOP", {DriveButton::Run, DriveButton::Stop}, false, true, false, false, false},
      {"STOP then RUN", {DriveButton::Stop, DriveButton::Run}, true, false, false, false, false},
      {"REV", {DriveButton::Reverse}, false, false, false, true, false},
      {"REV then FWD", {DriveButton::Reverse, DriveButton::Forward}, false, false, true, false, false},
      {"FWD then REV", {DriveButton::Forward, DriveButton::Reverse}, false, false, false, true, false},
      {"RUN and REV", {DriveButton::Run, DriveButton::Reverse}, true, false, false, true, false},
      {"Abnormity Reset", {DriveButton::FaultReset}, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pending requests are cleared between cases because state_ is reused across the loop; without
    // this, one case's presses would leak into the next.
    state_.ClearPending();
    // Every press returns the drive-command request code and makes station 9 the acting station,
    // while station 8's requests stay empty.
    for (DriveButton b : c.presses) EXPECT_EQ(PressDriveButton(state_, run_, 9, b), app::ClientRequestDriveCommand);
    const PendingRequests& p = state_.Table(9).pending;
    EXPECT_EQ(p.run, c.run);
    EXPECT_EQ(p.stop, c.stop);
    EXPECT_EQ(p.forward, c.forward);
    EXPECT_EQ(p.reverse, c.reverse);
    EXPECT_EQ(p.faultReset, c.reset);
    EXPECT_EQ(state_.actingStation, 9);
    EXPECT_FALSE(state_.Table(8).pending.Any());
  }
}

TEST_F(Panel, S3ClickWhileShownOnClearsBit7OfTheCommand)
{
  StationTable& t = state_.Table(3);
  t.terminals = 0x0004;  // S3 on, as read from register 290
  // Terminal indices are zero-based, so 2 is S3. The press only marks toggle[2]; the command word
  // is worked out later by CommandWordOf.
  EXPECT_EQ(PressTerminal(state_, run_, 3, 2), app::ClientRequestDriveCommand);
  EXPECT_TRUE(t.pending.toggle[2]);
  EXPECT_EQ(state_.actingStation, 3);
  // The drive last took bits 0 (run) and 7 (S3): only bit 7 goes.
  EXPECT_EQ(CommandWordOf(0x0081, t.pending, t.terminals), 0x0001);
  // R2 shown off: its bit 13 is set.
  EXPECT_EQ(PressTerminal(state_, run_, 3, 8), app::ClientRequestDriveCommand);
  // Both toggles are now pending: bit 7 is cleared and bit 13 is set, so 0x0081 becomes 0x2001.
  EXPECT_EQ(CommandWordOf(0x0081, t.pending, t.terminals), 0x2001);
}

// Presses queue their stations in posting order; each request takes the first of its code, and a
// value entered for one parameter stays that parameter's when another is chosen before it went.
TEST_F(Panel, PostedRequestsKeepTheirStationAndParameter)
{
  // Station 2 is given limits 0 to 6000 so that "20" (2000 hundredths) is accepted.
  state_.Table(2).lowerLimit = 0;
  state_.Table(2).upperLimit = 6000;
  state_.Table(4).selectedCode = 302;
  EXPECT_EQ(PressDriveButton(state_, run_, 1, DriveButton::Run), app::ClientRequestDriveCommand);
  EXPECT_EQ(EnterFrequency(state_, run_, 2, "20", kTexts).request, app::ClientRequestFrequencyWrite);
  EXPECT_EQ(PressTerminal(state_, run_, 3, 0), app::ClientRequestDriveCommand);
  EXPECT_EQ(EnterParameterValue(state_, run_, 4, "5", kTexts).request, app::ClientRequestParameterWrite);
  // Choosing 303 after a value was entered for 302 keeps enteredCode at 302, so the queued write
  // still targets 302.
  ASSERT_TRUE(SelectParameter(state_, run_, 4, 303));
  EXPECT_EQ(state_.Table(4).enteredCode, 302);
  // Each request code has its own queue, which hands stations back in posting order (drive
  // command: 1, then 3) and returns 0 once it is empty.
  EXPECT_EQ(state_.TakePosted(app::ClientRequestDriveCommand), 1);
  EXPECT_EQ(state_.TakePosted(app::ClientRequestParameterWrite), 4);
  EXPECT_EQ(state_.TakePosted(app::ClientRequestDriveCommand), 3);
  EXPECT_EQ(state_.TakePosted(app::ClientRequestDriveCommand), 0);
  EXPECT_EQ(state_.TakePosted(app::ClientRequestFrequencyWrite), 2);
  // A refused entry posts nothing.
  EXPECT_FALSE(EnterFrequency(state_, run_, 2, "70", kTexts).request);
  EXPECT_EQ(state_.TakePosted(app::ClientRequestFrequencyWrite), 0);
}

// While MonitorErrorPending is set, every entry point returns 0 or false and changes nothing. No
// refusal text is produced, no station becomes present, and actingStation keeps its earlier value
// 4.
TEST_F(Panel, EveryPressIsIgnoredWhileTheMonitorErrorIsUp)
{
  state_.actingStation = 4;
  state_.Table(5).lowerLimit = 0;
  state_.Table(5).upperLimit = 6000;
  run_.MonitorErrorPending = true;
  EXPECT_EQ(PressDriveButton(state_, run_, 5, DriveButton::Run), 0);
  EXPECT_EQ(PressTerminal(state_, run_, 5, 0), 0);
  const EntryResult f = EnterFrequency(state_, run_, 5, "30", kTexts);
  EXPECT_EQ(f.request, 0);
  EXPECT_FALSE(f.refusal);
  EXPECT_EQ(EnterParameterValue(state_, run_, 5, "1", kTexts).request, 0);
  EXPECT_FALSE(SelectParameter(state_, run_, 5, 300));
  EXPECT_FALSE(LinkStation(state_, run_, 5));
  EXPECT_FALSE(state_.Table(5).pending.Any());
  EXPECT_EQ(state_.Table(5).frequencyCommand, 0);
  EXPECT_EQ(state_.Table(5).selectedCode, 0);
  EXPECT_FALSE(state_.Present(5));
  EXPECT_EQ(state_.actingStation, 4);
}

TEST_F(Panel, FrequencyOutsideTheStationsLimitsIsRefused)
{
  StationTable& t = state_.Table(8);
  t.lowerLimit = 0;
  t.upperLimit = 6000;
  const EntryResult r = EnterFrequency(state_, run_, 8, "70", kTexts);
  ASSERT_TRUE(r.refusal);
  // The refusal names both limits as three-digit hertz with two decimals: lower 0 becomes 000.00,
  // upper 6000 becomes 060.00.
  EXPECT_NE(r.refusal->find("3-01: 000.00 Hz"), std::string::npos) << *r.refusal;
  EXPECT_NE(r.refusal->find("3-00: 060.00 Hz"), std::string::npos) << *r.refusal;
  EXPECT_EQ(r.request, 0);
  EXPECT_EQ(t.frequencyCommand, 0);

  struct Case {
    const char* text;
    int command;
    const char* shown;
  };
  // The text is parsed into hundredths and shown padded back: "45.5" gives 4550 and "045.50"; ".5"
  // gives 50.
  const Case taken[] = {{"45.5", 4550, "045.50"}, {"60", 6000, "060.00"}, {"0", 0, "000.00"}, {".5", 50, "000.50"}};
  for (const Case& c : taken) {
    SCOPED_TRACE(c.text);
    const EntryResult ok = EnterFrequency(state_, run_, 8, c.text, kTexts);
    EXPECT_FALSE(ok.refusal);
    EXPECT_EQ(ok.request, app::ClientRequestFrequencyWrite);
    EXPECT_EQ(ok.text, c.shown);
    EXPECT_EQ(t.frequencyCommand, c.command);
  }
  // A lower limit above zero refuses what is below it.
  t.lowerLimit = 1000;
  // With lower limit 1000, "5" (500 hundredths) falls below it.
  EXPECT_TRUE(EnterFrequency(state_, run_, 8, "5", kTexts).refusal);
}

TEST_F(Panel, DataIsReadWithTheSelectedParametersDecimalsAndRange)
{
  struct Case {
    int code;
    const char* text;
    bool refused;
    int value;
    const char* shown;
  };
  // Each parameter's decimals set the scale. 3-00 has two, so "50" becomes 5000; 3-02 has one, so
  // "5" becomes 50. 15-06 accepts only the listed values.
  const Case cases[] = {
      {300, "50", false, 5000, "50.00"},        // 3-00, two decimals
      {300, "650.01", true, 0, ""},             // above 650.00
      {302, "5", false, 50, "5.0"},             // 3-02, one decimal
      {1506, "1113", true, 0, ""},              // only 0, 1110, 1111, 1112
      {1506, "1112", false, 1112, "1112"},
      {1506, "0", false, 0, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.text);
    ASSERT_TRUE(SelectParameter(state_, run_, 2, c.code));
    // enteredValue is preset to -1 to show that a refused entry leaves it untouched.
    state_.Table(2).enteredValue = -1;
    const EntryResult r = EnterParameterValue(state_, run_, 2, c.text, kTexts);
    EXPECT_EQ(r.refusal.has_value(), c.refused);
    if (c.refused) {
      EXPECT_EQ(r.request, 0);
      EXPECT_EQ(state_.Table(2).enteredValue, -1);
      continue;
    }
    EXPECT_EQ(r.request, app::ClientRequestParameterWrite);
    EXPECT_EQ(state_.Table(2).enteredValue, c.value);
    EXPECT_EQ(r.text, c.shown);
  }
  SelectParameter(state_, run_, 2, 1506);
  const EntryResult r = EnterParameterValue(state_, run_, 2, "1113", kTexts);
  ASSERT_TRUE(r.refusal);
  // The refusal for 15-06 names the code in dash form and lists the allowed values.
  EXPECT_NE(r.refusal->find("Code:15-06"), std::string::npos);
  EXPECT_NE(r.refusal->find("0,1110/1111/1112"), std::string::npos);
}

TEST_F(Panel, ChoosingAnotherParameterDropsTheOldValue)
{
  StationTable& t = state_.Table(6);
  t.selectedCode = 300;
  t.selectedValue = 6000;
  // Selecting the code that is already chosen keeps the value already read; a different code
  // resets selectedValue to 0, which 5-10 shows with three decimals.
  EXPECT_TRUE(SelectParameter(state_, run_, 6, 300));
  EXPECT_EQ(t.selectedValue, 6000);  // the same choice keeps what was read
  EXPECT_TRUE(SelectParameter(state_, run_, 6, 510));
  EXPECT_EQ(t.selectedCode, 510);
  EXPECT_EQ(t.selectedValue, 0);
  EXPECT_EQ(TextsOf(t).functionData, "0.000");
  // An unknown code returns false and leaves the current selection as it was.
  EXPECT_FALSE(SelectParameter(state_, run_, 6, 1507));  // no such parameter
  EXPECT_EQ(t.selectedCode, 510);
}

// The list holds 156 codes, and codes map to texts as group*100+index. For example, 300 is "3-00"
// at list index 26, and 1506 is "15-06", the last at index 155.
TEST(PanelList, HundredFiftySixCodesInCodeOrder)
{
  const auto& texts = ParameterListTexts();
  ASSERT_EQ(texts.size(), 156u);
  EXPECT_EQ(texts.front(), "0-00");
  EXPECT_EQ(texts[8], "0-08");
  EXPECT_EQ(texts[9], "1-00");
  EXPECT_EQ(texts[26], "3-00");
  EXPECT_EQ(texts[55], "3-29");
  EXPECT_EQ(texts.back(), "15-06");
  EXPECT_EQ(ParameterListIndex(0), 0);
  EXPECT_EQ(ParameterListIndex(300), 26);
  EXPECT_EQ(ParameterListIndex(1506), 155);
}

TEST(PanelTexts, ValuesFromTheStationTable)
{
  StationTable t;
  t.w[0] = 6000;  // set frequency
  t.w[1] = 4550;  // output frequency
  t.w[2] = 2200;  // 220.0 V
  t.w[3] = 311;   // bus volt.
  t.w[4] = 120;   // 12.0 A
  t.w[6] = 1005;  // 100.5 %
  t.status = kRunningBit;
  t.faultCode = 34;
  // Bits 0 and 2 are S1 and S3; bits 10 and 11 land at indices 7 and 8 of the nine-entry terminal
  // array.
  t.terminals = 0x0C05;  // S1, S3, R1, R2
  t.selectedCode = 300;
  t.selectedValue = 6000;
  const StationTexts s = TextsOf(t);
  EXPECT_TRUE(s.running);
  EXPECT_FALSE(s.reverse);
  EXPECT_EQ(s.setFrequency, "060.00");
  EXPECT_EQ(s.outputFrequency, "045.50");
  EXPECT_EQ(s.outputVoltage, "220.0");
  EXPECT_EQ(s.outputCurrent, "012.0");
  // Power is the product of the two one-decimal values, 2200 × 120 in tenths, shown with both
  // decimals as 2640.00.
  EXPECT_EQ(s.outputPower, "2640.00");  // 220.0 V x 12.0 A, every digit kept
  EXPECT_EQ(s.outputTorque, "100.5");
  EXPECT_EQ(s.busVoltage, "311");
  EXPECT_EQ(s.fault, "b.b.");
  EXPECT_EQ(s.functionData, "60.00");
  const std::array<bool, kTerminalCount> on{true, false, true, false, false, false, false, true, true};
  EXPECT_EQ(s.terminals, on);
  // Fault code 0 shows no text.
  t.faultCode = 0;
  EXPECT_EQ(TextsOf(t).fault, "");
}

TEST(PanelTexts, CaptionNamesStationAndTitle)
{
  ProjectData project;
  project.StationDescriptions[7] = "Pump hall";
  // The station number is padded to three digits. A station without a description still gets the
  // trailing dash.
  EXPECT_EQ(StationCaption("Station", 7, project), "Station: 007-Pump hall");
  EXPECT_EQ(StationCaption("Station", 254, project), "Station: 254-");
}

// Page p shows stations 5p+1 to 5p+5. On page 2, stations 13 to 15 exist but are not present, so
// their panes are unlinked and offer Link.
TEST_F(Panel, PanesOfTheEntryOneToTwelve)
{
  for (int st = 1; st <= 12; ++st) state_.present[static_cast<size_t>(st)] = true;
  struct Case {
    int page;
    std::array<int, 5> stations;
    std::array<bool, 5> linked;
  };
  const Case cases[] = {
      {0, {1, 2, 3, 4, 5}, {true, true, true, true, true}},
      {1, {6, 7, 8, 9, 10}, {true, true, true, true, true}},
      {2, {11, 12, 13, 14, 15}, {true, true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    state_.page = c.page;
    for (int k = 1; k <= 5; ++k) {
      const PaneSetup p = PaneOf(state_, k);
      EXPECT_EQ(p.station, c.stations[static_cast<size_t>(k - 1)]);
      EXPECT_TRUE(p.exists);
      EXPECT_EQ(p.linked, c.linked[static_cast<size_t>(k - 1)]);
      EXPECT_EQ(p.linkEnabled, !p.linked);  // a blank pane offers "Link"
    }
  }
}

// PageOf clamps its argument to pages 0 to 50. Page 50's fifth pane would be station 255, which
// does not exist, cannot be linked, and offers no Link button.
TEST_F(Panel, LastPageHasNoFifthStation)
{
  for (int st = 251; st <= 254; ++st) state_.present[static_cast<size_t>(st)] = true;
  state_.page = PageOf(50);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(PaneOf(state_, k).linked) << k;
  const PaneSetup last = PaneOf(state_, 5);
  EXPECT_EQ(last.station, 255);
  EXPECT_FALSE(last.exists);
  EXPECT_FALSE(last.linked);
  EXPECT_FALSE(last.linkEnabled);
  EXPECT_FALSE(LinkStation(state_, run_, 255));
  EXPECT_EQ(PageOf(51), 50);
  EXPECT_EQ(PageOf(-1), 0);
}

// PaneOfStation gives a station's pane (1 to 5) on the current page, or 0 when the station is not
// on it. DropStation and LinkStation change presence with no session involved.
TEST_F(Panel, UnlinkAndLinkWithoutALinkTest)
{
  state_.present[7] = true;
  state_.page = 1;
  EXPECT_EQ(PaneOfStation(state_, 7), 2);
  EXPECT_EQ(PaneOfStation(state_, 11), 0);
  EXPECT_EQ(PaneOfStation(state_, 5), 0);
  DropStation(state_, 7);
  EXPECT_FALSE(state_.Present(7));
  EXPECT_TRUE(PaneOf(state_, 2).linkEnabled);
  EXPECT_TRUE(LinkStation(state_, run_, 7));
  EXPECT_TRUE(state_.Present(7));
  EXPECT_TRUE(PaneOf(state_, 2).linked);
}

}  // namespace
}  // namespace fv::monitor
