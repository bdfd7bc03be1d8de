// The trend recorder's samples: each monitored station's values at every poll, kept for hours in
// a fixed budget of memory, drawn through a decimation that never touches what is stored, and
// exported as the CSV of fvcli monitor -o.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monitor/MonitorState.h"

namespace fv::monitor {

// The values of the Inverter Status table a series can show, each a plain number in its unit.
enum class TrendValue : uint8_t {
  SetFrequency,     // w0, 0.01 Hz
  OutputFrequency,  // w1, 0.01 Hz
  OutputVoltage,    // w2, 0.1 V
  OutputCurrent,    // w4, 0.1 A
  OutputPower,      // w2 x w4, 0.01 W
  OutputTorque,     // w6, 0.1 %
  BusVoltage,       // w3, 1 V
};
inline constexpr int kTrendValueCount = 7;

struct TrendValueInfo {
  std::string_view name;  // the CSV column
  std::string_view unit;  // the plot's y-axis groups series by it
  int decimals;
};
TrendValueInfo InfoOf(TrendValue value);

// One station's values at one poll.
struct TrendSample {
  int64_t timeMs = 0;  // system clock, milliseconds since the epoch
  uint16_t status = 0;
  uint8_t faultCode = 0;
  std::array<uint16_t, 12> w{};

  int64_t Value(TrendValue v) const;
  // The table the sample was taken from, as far as a sample holds it.
  StationTable Table() const;
};

struct TrendSeries {
  int station = 0;
  TrendValue value = TrendValue::OutputFrequency;
};

// A pixel column of a plot: the least and greatest value of the samples that fall in it, and the
// first and last (the line from one column to the next); empty when none does.
struct TrendColumn {
  uint32_t count = 0;
  int64_t min = 0, max = 0, first = 0, last = 0;
};

class TrendStore {
public:
  static constexpr size_t kChunkSamples = 4096;
  // 100 chunks: 5 stations x 20 chunks = 81 920 samples each, 9 h 6 min at the 400 ms poll.
  static constexpr size_t kDefaultChunks = 100;
  explicit TrendStore(size_t chunkBudget = kDefaultChunks);

  // The station's values as its table holds them after a poll that answered; times go forward
  // per station (an older time than the newest kept is dropped). When the budget is spent, the
  // oldest chunk of all stations makes room.
  void Record(int64_t timeMs, int station, const StationTable& table);
  void Clear();

  std::vector<int> Stations() const;  // ascending
  size_t Count(int station) const;
  // Sample i of the station, oldest first.
  const TrendSample& At(int station, size_t i) const;
  // Oldest and newest time kept over all stations; nothing when empty.
  std::optional<std::pair<int64_t, int64_t>> TimeSpan() const;
  size_t ChunksInUse() const { return chunksInUse_; }
  size_t MemoryBytes() const { return chunksInUse_ * sizeof(Chunk); }

  // The series over [fromMs, toMs) in `columns` equal columns of time.
  std::vector<TrendColumn> Decimate(TrendSeries series, int64_t fromMs, int64_t toMs, int columns) const;
  // The series' value at the newest sample not after `atMs` (the cursor's read-out).
  std::optional<int64_t> ValueAt(TrendSeries series, int64_t atMs) const;

  // The stations' samples in [fromMs, toMs] as CSV rows with the header, ordered by time, then
  // station; the time in UTC with milliseconds.
  std::string Csv(const std::vector<int>& stations, int64_t fromMs = INT64_MIN, int64_t toMs = INT64_MAX) const;
  // The rows of such a file (or of fvcli monitor -o) added to the store; false at the first
  // malformed line (the rows before it stay).
  bool ReadCsv(std::string_view text);

private:
  struct Chunk {
    std::array<TrendSample, kChunkSamples> samples;
    size_t size = 0;
  };
  struct Station {
    std::deque<std::unique_ptr<Chunk>> chunks;
    size_t count = 0;
  };
  void DropOldestChunk();
  // First sample index of the station at or after `timeMs`.
  size_t LowerBound(const Station& s, int64_t timeMs) const;
  const TrendSample& Get(const Station& s, size_t i) const;

  size_t budget_;
  size_t chunksInUse_ = 0;
  std::map<int, Station> stations_;
};

}  // namespace fv::monitor
