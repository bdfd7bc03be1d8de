// The trend recorder's store: samples equal to what the poll put in the station tables, tick by
// tick; hours of samples in a fixed budget; a decimation that leaves them alone; the CSV of
// fvcli monitor -o written and read back.
#include <gtest/gtest.h>

#include "link/RegisterMap.h"
#include "monitor/Monitor.h"
#include "monitor/TrendFeed.h"
#include "monitor/TrendStore.h"
#include "tests/support/ScriptedLinkUi.h"
#include "tests/unit/monitor/MonitorStation.h"

namespace fv::monitor {
namespace {

namespace reg = link::reg;

constexpr int64_t kStart = 1797336001250;  // 2026-12-15T12:00:01.250Z
constexpr int64_t kPollMs = 400;
constexpr int64_t kEightHours = 8LL * 3600 * 1000;

TEST(TrendStore, SamplesFollowTheStationTablesTickByTick)
{
  // The two connected ends of an in-process line. The session talks on near, and the five
  // simulated drives answer on far.
  auto [near, far] = link::MakeLinePair();
  const std::vector<int> stations{1, 2, 3, 4, 5};
  test::MonitorStations drives(std::move(far), stations);
  link::LinkSession session;
  ASSERT_EQ(session.Open(std::move(near)), link::OpenResult::Ok);
  session.SetLinked(true);
  RunState run;
  run.StationLinked = true;
  LiveState live;
  MonitorState state;
  fv::test::ScriptedLinkUi ui;
  StartAllStationMonitor(session, run, state, ui, stations);
  ASSERT_EQ(state.kind, MonitorKind::All);

  TrendStore store;
  TrendFeed feed(store);
  std::vector<std::array<StationTable, 6>> tables;
  constexpr int kTicks = 10;
  // Value register k of station st at each tick holds 1000 * st + 37 * tick + k, which is distinct
  // across stations, ticks and registers. For example, station 2, tick 3, register 1 holds 2112.
  for (int tick = 0; tick < kTicks; ++tick) {
    for (int st : stations) {
      for (int k = 0; k < reg::DriveValuesCount; ++k)
        drives.Set(st, static_cast<uint16_t>(reg::DriveValues + k), static_cast<uint16_t>(1000 * st + 37 * tick + k));
      drives.Set(st, reg::DriveStatus, static_cast<uint16_t>(tick % 4));  // running and reverse bits in turn
      // Fault code 3 on ticks 0, 3, 6 and 9, and 0 otherwise.
      drives.Set(st, reg::DriveStatus + 1, static_cast<uint16_t>(tick % 3 == 0 ? 3 : 0));
    }
    // The feed's hooks go into the poll, so the feed learns which stations were read during this
    // tick.
    ASSERT_EQ(MonitorTick(session, run, live, state, ui, feed.Hooks()).result, StepResult::Done);
    // EndTick stamps this tick's samples with the given time and returns how many stations it
    // recorded, here all five.
    EXPECT_EQ(feed.EndTick(kStart + tick * kPollMs, state), 5);
    std::array<StationTable, 6> t;
    // Indexed by station number, so slot 0 stays unused.
    for (int st : stations) t[static_cast<size_t>(st)] = state.Table(st);
    tables.push_back(t);
  }
  for (int st : stations) {
    ASSERT_EQ(store.Count(st), static_cast<size_t>(kTicks));
    for (int tick = 0; tick < kTicks; ++tick) {
      const TrendSample& s = store.At(st, static_cast<size_t>(tick));
      const StationTable& t = tables[static_cast<size_t>(tick)][static_cast<size_t>(st)];
      EXPECT_EQ(s.timeMs, kStart + tick * kPollMs);
      // What the drive held at that tick, which is what the table showed.
      const auto w = [&](int k) { return 1000 * st + 37 * tick + k; };
      EXPECT_EQ(s.Value(TrendValue::SetFrequency), w(0));
      EXPECT_EQ(s.Value(TrendValue::OutputFrequency), w(1));
      EXPECT_EQ(s.Value(TrendValue::OutputVoltage), w(2));
      EXPECT_EQ(s.Value(TrendValue::BusVoltage), w(3));
      EXPECT_EQ(s.Value(TrendValue::OutputCurrent), w(4));
      // Torque comes from register 6; register 5 is not among the checked values.
      EXPECT_EQ(s.Value(TrendValue::OutputTorque), w(6));
      // Power is the product of the output voltage and output current words. For station 1 at tick
      // 0 this is 1002 * 1004.
      EXPECT_EQ(s.Value(TrendValue::OutputPower), static_cast<int64_t>(w(2)) * w(4));
      for (size_t k = 0; k < 12; ++k) EXPECT_EQ(s.w[k], t.w[k]);
      EXPECT_EQ(s.status, tick % 4);
      EXPECT_EQ(s.faultCode, tick % 3 == 0 ? 3 : 0);
      EXPECT_EQ(s.status, t.status);
      EXPECT_EQ(s.faultCode, t.faultCode);
    }
  }
}

TEST(TrendFeed, TakesOnlyStationsReadWhole)
{
  TrendStore store;
  TrendFeed feed(store);
  MonitorState state;
  state.Table(2).w[1] = 6000;
  const PollHooks hooks = feed.Hooks();
  hooks.refresh(2);  // values read, the status read failed
  // A station is taken only after two refreshes in one tick, so station 2's single refresh leaves
  // it out.
  hooks.refresh(3);
  hooks.refresh(3);
  EXPECT_EQ(feed.EndTick(kStart, state), 1);
  EXPECT_EQ(store.Count(2), 0u);
  EXPECT_EQ(store.Count(3), 1u);
  EXPECT_EQ(feed.EndTick(kStart + kPollMs, state), 0);  // each tick counts afresh
}

TEST(TrendStore, EightHoursOfFiveStationsInBoundedMemory)
{
  TrendStore store;
  StationTable t;
  const int64_t samples = kEightHours / kPollMs;  // 72 000
  for (int64_t i = 0; i < samples; ++i)
    for (int st = 1; st <= 5; ++st) {
      // Output frequency cycles through 0..5999, so the samples are not all the same.
      t.w[1] = static_cast<int>(i % 6000);
      store.Record(kStart + i * kPollMs, st, t);
    }
  for (int st = 1; st <= 5; ++st) {
    EXPECT_EQ(store.Count(st), static_cast<size_t>(samples));
    EXPECT_EQ(store.At(st, 0).timeMs, kStart);
  }
  // 72 000 samples for each of five stations, 360 000 in all, must fit under 20 MiB, which is
  // about 58 bytes per sample.
  EXPECT_LT(store.MemoryBytes(), 20u << 20);
  // Another 8 hours: the oldest go, the memory stays, the newest are all there.
  for (int64_t i = samples; i < 2 * samples; ++i)
    for (int st = 1; st <= 5; ++st) store.Record(kStart + i * kPollMs, st, t);
  // After 144 000 samples per station, the store stays within its default chunk budget.
  EXPECT_LE(store.ChunksInUse(), TrendStore::kDefaultChunks);
  EXPECT_LT(store.MemoryBytes(), 20u << 20);
  for (int st = 1; st <= 5; ++st) {
    EXPECT_GE(store.Count(st), static_cast<size_t>(samples));
    // The newest sample is the last one written, at kStart + 143 999 * 400 ms.
    EXPECT_EQ(store.At(st, store.Count(st) - 1).timeMs, kStart + (2 * samples - 1) * kPollMs);
    // The first kept sample is later than kStart, so the oldest ones were dropped.
    EXPECT_GT(store.At(st, 0).timeMs, kStart);
  }
}

TEST(TrendStore, DecimationGivesEachColumnItsExtremesAndLeavesTheSamples)
{
  TrendStore store;
  StationTable t;
  // 0, 1, .., 9, 0, 1, .. Hz every 400 ms: each 4 s column sees the whole saw.
  for (int i = 0; i < 1000; ++i) {
    t.w[1] = (i % 10) * 100;
    store.Record(kStart + i * kPollMs, 1, t);
  }
  // Copied before decimating, so the later check can show that decimation leaves the stored
  // samples unchanged.
  const auto before = store.At(1, 123).w;
  // 1000 samples over 400 s go into 100 columns of 4 s each. Every column gets exactly ten samples
  // running 0..900, so min and first are 0, and max and last are 900.
  const auto columns = store.Decimate({1, TrendValue::OutputFrequency}, kStart, kStart + 1000 * kPollMs, 100);
  ASSERT_EQ(columns.size(), 100u);
  for (const TrendColumn& c : columns) {
    EXPECT_EQ(c.count, 10u);
    EXPECT_EQ(c.min, 0);
    EXPECT_EQ(c.max, 900);
    EXPECT_EQ(c.first, 0);
    EXPECT_EQ(c.last, 900);
  }
  EXPECT_EQ(store.At(1, 123).w, before);
  EXPECT_EQ(store.Count(1), 1000u);
  // More columns than samples: the empty ones say so.
  const auto fine = store.Decimate({1, TrendValue::OutputFrequency}, kStart, kStart + 10 * kPollMs, 20);
  int filled = 0;
  for (const TrendColumn& c : fine) filled += c.count > 0;
  EXPECT_EQ(filled, 10);
  // ValueAt gives the last sample at or before the time, so 399 ms after sample 3 it still reads
  // 300.
  EXPECT_EQ(store.ValueAt({1, TrendValue::OutputFrequency}, kStart + 3 * kPollMs + 399), 300);
  // Before the first sample there is no value.
  EXPECT_FALSE(store.ValueAt({1, TrendValue::OutputFrequency}, kStart - 1));
}

TEST(TrendStore, WideColumnsSeeEverySample)
{
  // Irregular values, a few columns of a thousand samples and more: each column's extremes,
  // first and last as the samples themselves give them.
  TrendStore store;
  StationTable t;
  std::vector<int> values;
  uint32_t x = 12345;
  for (int i = 0; i < 10007; ++i) {
    // A fixed linear congruential sequence, so the values are irregular but the same on every run.
    x = x * 1103515245u + 12345u;
    values.push_back(static_cast<int>((x >> 16) % 60000));
    t.w[1] = values.back();
    store.Record(kStart + i * kPollMs, 1, t);
  }
  const int64_t span = 10007 * kPollMs;
  for (int columns : {1, 7, 640}) {
    const auto got = store.Decimate({1, TrendValue::OutputFrequency}, kStart, kStart + span, columns);
    std::vector<TrendColumn> want(static_cast<size_t>(columns));
    for (int i = 0; i < 10007; ++i) {
      // Sample i goes to column offset * columns / span by integer division. With 7 columns each
      // holds about 1430 samples, and with 640 about 15 or 16.
      TrendColumn& c = want[static_cast<size_t>(static_cast<int64_t>(i) * kPollMs * columns / span)];
      if (c.count++ == 0) c.min = c.max = c.first = values[static_cast<size_t>(i)];
      c.min = std::min<int64_t>(c.min, values[static_cast<size_t>(i)]);
      c.max = std::max<int64_t>(c.max, values[static_cast<size_t>(i)]);
      c.last = values[static_cast<size_t>(i)];
    }
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(got[k].count, want[k].count) << columns << " " << k;
      EXPECT_EQ(got[k].min, want[k].min) << columns << " " << k;
      EXPECT_EQ(got[k].max, want[k].max) << columns << " " << k;
      EXPECT_EQ(got[k].first, want[k].first) << columns << " " << k;
      EXPECT_EQ(got[k].last, want[k].last) << columns << " " << k;
    }
  }
}

TEST(TrendStore, CsvHasTheMonitorColumnsAndReadsBack)
{
  TrendStore store;
  StationTable t;
  t.status = 0x3;  // running, reverse
  t.faultCode = 3;  // -OV-
  // Set 6000, output 5987, voltage 2200, bus 311, current 35 and torque 125 become 60.00, 59.87,
  // 220.0, 311, 3.5 and 12.5. Power is 2200 * 35 = 77000, which prints as 770.00.
  t.w = {6000, 5987, 2200, 311, 35, 0, 125, 0, 0, 0, 0, 0};
  store.Record(kStart, 1, t);
  StationTable u;
  u.w = {5, 0, 0, 300, 0, 0, 0, 0, 0, 0, 0, 0};
  // Station 2 at +100 ms falls between station 1's two rows, so rows are ordered by time across
  // stations.
  store.Record(kStart + 100, 2, u);
  store.Record(kStart + kPollMs, 1, t);
  const std::string csv = store.Csv({1, 2});
  EXPECT_EQ(csv,
            "time,station,run,dir,set_hz,out_hz,out_v,out_a,power_w,torque_pct,bus_v,fault\n"
            "2026-12-15T12:00:01.250Z,1,run,rev,60.00,59.87,220.0,3.5,770.00,12.5,311,-OV-\n"
            "2026-12-15T12:00:01.350Z,2,stop,fwd,0.05,0.00,0.0,0.0,0.00,0.0,300,\n"
            "2026-12-15T12:00:01.650Z,1,run,rev,60.00,59.87,220.0,3.5,770.00,12.5,311,-OV-\n");
  // Only station 2 within [kStart, kStart + 1000] is kept. The header is the same as the full
  // CSV's and is cut off by its length.
  EXPECT_EQ(store.Csv({2}, kStart, kStart + 1000).substr(csv.find('\n') + 1),
            "2026-12-15T12:00:01.350Z,2,stop,fwd,0.05,0.00,0.0,0.0,0.00,0.0,300,\n");

  TrendStore back;
  // Reading the CSV back and writing it out again gives the same text.
  ASSERT_TRUE(back.ReadCsv(csv));
  EXPECT_EQ(back.Csv({1, 2}), csv);
  ASSERT_EQ(back.Count(1), 2u);
  EXPECT_EQ(back.At(1, 1).timeMs, kStart + kPollMs);
  for (TrendValue v : {TrendValue::SetFrequency, TrendValue::OutputFrequency, TrendValue::OutputVoltage,
                       TrendValue::OutputCurrent, TrendValue::OutputPower, TrendValue::OutputTorque, TrendValue::BusVoltage})
    EXPECT_EQ(back.At(1, 0).Value(v), store.At(1, 0).Value(v));
  EXPECT_EQ(back.At(1, 0).faultCode, 3);

  TrendStore broken;
  // "sideways" is not a direction, so the read fails, yet the two good station 1 rows before it
  // are still stored.
  EXPECT_FALSE(broken.ReadCsv(std::string(csv) + "2026-12-15T12:00:02.050Z,1,run,sideways,1,1,1,1,1,1,1,\n"));
  EXPECT_EQ(broken.Count(1), 2u);
}

}  // namespace
}  // namespace fv::monitor
