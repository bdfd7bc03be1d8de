/*
 * Keeps each station's samples in a deque of fixed 4096-sample chunks under one chunk budget
 * shared by all stations. Record appends in time order per station, and when it needs a chunk with
 * the budget spent, DropOldestChunk frees the front chunk holding the oldest first sample of any
 * station. Because chunks leave only from the front and whole, every chunk but the newest is full,
 * so Get maps an index to a chunk by division. LowerBound's binary search on time is where
 * Decimate, ValueAt and Csv begin their walks, and ReadCsv feeds parsed rows back through Record.
 */
#include "monitor/TrendStore.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <stdexcept>

#include "link/LogTime.h"
#include "monitor/MonitorCsv.h"

namespace fv::monitor {
namespace {

// Formats epoch milliseconds as UTC date-time text through the link log formatter, the form
// ParseCsvTime reads back.
std::string CsvTime(int64_t ms)
{
  return link::LogTimeText(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms)),
                           link::LogTime::DateTimeUtc);
}

// "2026-12-15T12:00:01.250Z" -> milliseconds since the epoch.
std::optional<int64_t> ParseCsvTime(std::string_view t)
{
  // The text must be exactly 24 characters, yield all eight fields and end in 'Z'; timegm reads
  // the fields as UTC, and the milliseconds are added after the seconds are scaled.
  int y, mo, d, h, mi, s, ms;
  char z = 0;
  if (t.size() != 24 || std::sscanf(std::string(t).c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms, &z) != 8 ||
      z != 'Z')
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return static_cast<int64_t>(timegm(&tm)) * 1000 + ms;
}

}  // namespace

// Gives each value its CSV column name, unit and decimals; a value outside the enum gets empty
// texts and 0 decimals.
TrendValueInfo InfoOf(TrendValue v)
{
  switch (v) {
    case TrendValue::SetFrequency: return {"set_hz", "Hz", 2};
    case TrendValue::OutputFrequency: return {"out_hz", "Hz", 2};
    case TrendValue::OutputVoltage: return {"out_v", "V", 1};
    case TrendValue::OutputCurrent: return {"out_a", "A", 1};
    case TrendValue::OutputPower: return {"power_w", "W", 2};
    case TrendValue::OutputTorque: return {"torque_pct", "%", 1};
    case TrendValue::BusVoltage: return {"bus_v", "V", 0};
  }
  return {"", "", 0};
}

// Power is computed in 64 bits: 2200 (220.0 V) times 50 (5.0 A) gives 110000, which is 1100.00 W
// in hundredths.
int64_t TrendSample::Value(TrendValue v) const
{
  switch (v) {
    case TrendValue::SetFrequency: return w[0];
    case TrendValue::OutputFrequency: return w[1];
    case TrendValue::OutputVoltage: return w[2];
    case TrendValue::OutputCurrent: return w[4];
    case TrendValue::OutputPower: return static_cast<int64_t>(w[2]) * w[4];
    case TrendValue::OutputTorque: return w[6];
    case TrendValue::BusVoltage: return w[3];
  }
  return 0;
}

StationTable TrendSample::Table() const
{
  StationTable t;
  t.status = status;
  t.faultCode = faultCode;
  for (size_t k = 0; k < w.size(); ++k) t.w[k] = w[k];
  return t;
}

// The budget is at least one chunk, so a budget of 0 still leaves room for one chunk.
TrendStore::TrendStore(size_t chunkBudget) : budget_(std::max<size_t>(chunkBudget, 1)) {}

// Ties on the first time go to the lowest station number, since map order is ascending and only a
// strictly older time replaces the pick; with no chunks anywhere nothing changes.
void TrendStore::DropOldestChunk()
{
  Station* oldest = nullptr;
  for (auto& [st, s] : stations_)
    if (!s.chunks.empty() && (!oldest || s.chunks.front()->samples[0].timeMs < oldest->chunks.front()->samples[0].timeMs))
      oldest = &s;
  if (!oldest) return;
  oldest->count -= oldest->chunks.front()->size;
  oldest->chunks.pop_front();
  --chunksInUse_;
}

void TrendStore::Record(int64_t timeMs, int station, const StationTable& table)
{
  Station& s = stations_[station];
  // A time older than the station's newest is dropped, while an equal one is kept, so times stay
  // non-decreasing and LowerBound's search stays valid.
  if (s.count > 0 && timeMs < Get(s, s.count - 1).timeMs) return;
  if (s.chunks.empty() || s.chunks.back()->size == kChunkSamples) {
    // The chunk dropped here may be this station's own front chunk.
    if (chunksInUse_ >= budget_) DropOldestChunk();
    s.chunks.push_back(std::make_unique<Chunk>());
    ++chunksInUse_;
  }
  Chunk& c = *s.chunks.back();
  TrendSample& sample = c.samples[c.size++];
  sample.timeMs = timeMs;
  sample.status = table.status;
  // The fault code keeps only its low byte and each word only 16 bits.
  sample.faultCode = static_cast<uint8_t>(table.faultCode);
  for (size_t k = 0; k < sample.w.size(); ++k) sample.w[k] = static_cast<uint16_t>(table.w[k]);
  ++s.count;
}

// The unique_ptrs free every chunk; the budget is kept.
void TrendStore::Clear()
{
  stations_.clear();
  chunksInUse_ = 0;
}

// A station whose chunks were all dropped stays in the map with a count of 0 and is left out here.
std::vector<int> TrendStore::Stations() const
{
  std::vector<int> out;
  for (const auto& [st, s] : stations_)
    if (s.count > 0) out.push_back(st);
  return out;
}

size_t TrendStore::Count(int station) const
{
  const auto it = stations_.find(station);
  return it == stations_.end() ? 0 : it->second.count;
}

// Index 5000 is chunk 1, slot 904.
const TrendSample& TrendStore::Get(const Station& s, size_t i) const
{
  // Every chunk but the newest is full, the oldest included: chunks go whole.
  return s.chunks[i / kChunkSamples]->samples[i % kChunkSamples];
}

// Throws std::out_of_range for an unknown station or an index at or past the count.
const TrendSample& TrendStore::At(int station, size_t i) const
{
  const auto it = stations_.find(station);
  if (it == stations_.end() || i >= it->second.count) throw std::out_of_range("trend sample");
  return Get(it->second, i);
}

// The span runs from the least first time to the greatest last time over all stations that hold
// samples.
std::optional<std::pair<int64_t, int64_t>> TrendStore::TimeSpan() const
{
  std::optional<std::pair<int64_t, int64_t>> span;
  for (const auto& [st, s] : stations_) {
    if (s.count == 0) continue;
    const int64_t a = Get(s, 0).timeMs, b = Get(s, s.count - 1).timeMs;
    span = span ? std::make_pair(std::min(span->first, a), std::max(span->second, b)) : std::make_pair(a, b);
  }
  return span;
}

// Returns count when every sample is older than timeMs.
size_t TrendStore::LowerBound(const Station& s, int64_t timeMs) const
{
  size_t lo = 0, hi = s.count;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (Get(s, mid).timeMs < timeMs) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// With span 1000 and 4 columns, a sample 600 ms after fromMs scales to 2400, and col advances
// while 2400 is at least (col + 1) x 1000, stopping at 2. Because t < toMs, col never reaches
// `columns`.
std::vector<TrendColumn> TrendStore::Decimate(TrendSeries series, int64_t fromMs, int64_t toMs, int columns) const
{
  // The result always has `columns` entries (none when negative), even on the early return.
  std::vector<TrendColumn> out(static_cast<size_t>(std::max(columns, 0)));
  const auto it = stations_.find(series.station);
  if (it == stations_.end() || columns <= 0 || toMs <= fromMs) return out;
  const Station& s = it->second;
  // A sample at t falls in column c when c <= (t - from) * columns / span < c + 1; the column
  // only moves forward, so it advances by comparison, without a division per sample.
  const int64_t span = toMs - fromMs;
  size_t col = 0;
  size_t i = LowerBound(s, fromMs);
  // Chunk by chunk, so the inner loop walks plain memory.
  while (i < s.count) {
    const Chunk& c = *s.chunks[i / kChunkSamples];
    size_t k = i % kChunkSamples;
    for (; k < c.size; ++k) {
      const TrendSample& sample = c.samples[k];
      // Times are non-decreasing, so the first sample at or past toMs ends the walk.
      if (sample.timeMs >= toMs) return out;
      const int64_t scaled = (sample.timeMs - fromMs) * columns;
      while (scaled >= static_cast<int64_t>(col + 1) * span) ++col;
      const int64_t v = sample.Value(series.value);
      TrendColumn& tc = out[col];
      if (tc.count++ == 0) {
        tc.min = tc.max = tc.first = v;
      } else {
        tc.min = std::min(tc.min, v);
        tc.max = std::max(tc.max, v);
      }
      tc.last = v;
    }
    // Moves i to the start of the next chunk: starting at 5000 (slot 904), k ends at 4096 and i
    // becomes 8192.
    i += k - i % kChunkSamples;
  }
  return out;
}

std::optional<int64_t> TrendStore::ValueAt(TrendSeries series, int64_t atMs) const
{
  const auto it = stations_.find(series.station);
  if (it == stations_.end()) return std::nullopt;
  // The first sample after atMs comes just after the newest sample at or before it; when that
  // index is 0, no sample is that old.
  const size_t after = LowerBound(it->second, atMs + 1);
  if (after == 0) return std::nullopt;
  return Get(it->second, after - 1).Value(series.value);
}

// Merges the stations by time: each cursor starts at the first sample at or after fromMs, and each
// round emits the earliest head not after toMs. Cursors are sorted by station and a head replaces
// the pick only when strictly earlier, so equal times come out lowest station first. Stations the
// store lacks are skipped.
std::string TrendStore::Csv(const std::vector<int>& stations, int64_t fromMs, int64_t toMs) const
{
  struct Cursor {
    int station;
    const Station* s;
    size_t i;
  };
  std::vector<Cursor> cursors;
  for (int st : stations) {
    const auto it = stations_.find(st);
    if (it != stations_.end()) cursors.push_back({st, &it->second, LowerBound(it->second, fromMs)});
  }
  std::sort(cursors.begin(), cursors.end(), [](const Cursor& a, const Cursor& b) { return a.station < b.station; });
  std::string text(kMonitorCsvHeader);
  text += '\n';
  for (;;) {
    Cursor* next = nullptr;
    for (Cursor& c : cursors)
      if (c.i < c.s->count && Get(*c.s, c.i).timeMs <= toMs &&
          (!next || Get(*c.s, c.i).timeMs < Get(*next->s, next->i).timeMs))
        next = &c;
    if (!next) return text;
    const TrendSample& sample = Get(*next->s, next->i++);
    text += MonitorCsvRow(CsvTime(sample.timeMs), next->station, sample.Table());
    text += '\n';
  }
}

// The first line is skipped only when it equals the header, and blank lines are skipped. Rows go
// through Record, so a row older than what the station already holds is dropped without failing.
bool TrendStore::ReadCsv(std::string_view text)
{
  bool header = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      header = false;
      if (line == kMonitorCsvHeader) continue;
    }
    if (line.empty()) continue;
    const auto row = ParseMonitorCsvRow(line);
    // A row that fails to parse leaves the time empty, so the return below comes before row is
    // dereferenced.
    const auto time = row ? ParseCsvTime(row->time) : std::nullopt;
    if (!time) return false;
    Record(*time, row->station, row->table);
  }
  return true;
}

}  // namespace fv::monitor
