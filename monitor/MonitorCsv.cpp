/*
 * Turns one station's table into a CSV row and reads such a row back into a table. MonitorCsvRow
 * formats the register words through the shared value texts. ParseMonitorCsvRow splits the row
 * with quote handling, requires the header's twelve columns, and rebuilds the status from the
 * run/stop and fwd/rev words. Each numeric column goes back to its register's scaled integer
 * through ReadScaled, and the fault text is matched against codes 1..255. The power column is
 * written but never read back, since it is derived from w2 and w4.
 */
#include "monitor/MonitorCsv.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "monitor/ValueTexts.h"
#include "project/ParameterTable.h"

namespace fv::monitor {
namespace {

// A measured value with its decimals; the power of two 16-bit readings can pass an int.
std::string Scaled(long long value, int decimals)
{
  // Values are clamped to 0..INT32_MAX before formatting, so a negative reading shows as 0 and a
  // large product is capped rather than wrapped.
  return FormatScaledValue(static_cast<int32_t>(std::clamp<long long>(value, 0, INT32_MAX)), decimals);
}

std::vector<std::string> SplitFields(std::string_view row)
{
  // Starts with one empty field, so an empty row yields one field and fails the twelve-column
  // check.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote and the second is skipped; a comma
      // inside quotes stays part of the field.
      if (c == '"' && i + 1 < row.size() && row[i + 1] == '"') fields.back() += '"', ++i;
      else if (c == '"') quoted = false;
      else fields.back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != '\r') {
      fields.back() += c;
    }
  }
  return fields;
}

// "60.00" with 2 decimals -> 6000; nothing for anything but digits and one point.
std::optional<long long> ReadScaled(std::string_view text, int decimals)
{
  long long n = 0;
  int after = -1;
  // An empty column is refused, so every numeric column must hold a value.
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    // A second point, a sign or any other character rejects the text. With 2 decimals, "60.5"
    // gives n = 605 and after = 1, then one multiply by 10 gives 6050.
    if (c == '.' && after < 0) after = 0;
    else if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
      if (after >= 0) ++after;
      // The cap is checked per digit, so the long long cannot overflow while reading.
      if (n > INT32_MAX) return std::nullopt;
    } else
      return std::nullopt;
  }
  for (int d = std::max(after, 0); d < decimals; ++d) n *= 10;
  // More decimals than the column carries is refused: "60.505" with 2 decimals has after = 3.
  if (after > decimals) return std::nullopt;
  return n;
}

}  // namespace

std::string MonitorCsvRow(std::string_view time, int st, const StationTable& t)
{
  std::string fault(FaultText(t.faultCode));
  if (fault.find_first_of(",\"") != std::string::npos) fault = "\"" + fault + "\"";
  return std::string(time) + ',' + std::to_string(st) + ',' + (t.Running() ? "run" : "stop") + ',' +
         (t.Reverse() ? "rev" : "fwd") + ',' + Scaled(t.w[0], 2) + ',' + Scaled(t.w[1], 2) + ',' + Scaled(t.w[2], 1) +
         ',' + Scaled(t.w[4], 1) + ',' + Scaled(static_cast<long long>(t.w[2]) * t.w[4], 2) + ',' +
         Scaled(t.w[6], 1) + ',' + Scaled(t.w[3], 0) + ',' + fault;
}

std::optional<MonitorCsvEntry> ParseMonitorCsvRow(std::string_view row)
{
  const auto f = SplitFields(row);
  if (f.size() != 12) return std::nullopt;
  MonitorCsvEntry e;
  e.time = f[0];
  // The station is read with 0 decimals, so "7.0" is refused, as is any number outside
  // 1..kMaxStations.
  const auto station = ReadScaled(f[1], 0);
  if (!station || *station < 1 || *station > kMaxStations) return std::nullopt;
  e.station = static_cast<int>(*station);
  if (f[2] != "run" && f[2] != "stop") return std::nullopt;
  if (f[3] != "fwd" && f[3] != "rev") return std::nullopt;
  // Only the running and reverse bits are restored; every other status bit comes back as 0.
  e.table.status = static_cast<uint16_t>((f[2] == "run" ? kRunningBit : 0) | (f[3] == "rev" ? kReverseBit : 0));
  // column, register, decimals
  constexpr struct { int column, w, decimals; } kValues[] = {{4, 0, 2}, {5, 1, 2}, {6, 2, 1}, {7, 4, 1}, {9, 6, 1}, {10, 3, 0}};
  for (const auto& v : kValues) {
    const auto n = ReadScaled(f[static_cast<size_t>(v.column)], v.decimals);
    if (!n) return std::nullopt;
    e.table.w[static_cast<size_t>(v.w)] = static_cast<int>(*n);
  }
  // A blank fault column leaves code 0. Otherwise the first code whose text equals the unquoted
  // field is taken, and an unknown text rejects the row.
  if (!f[11].empty()) {
    for (int code = 1; code < 256 && e.table.faultCode == 0; ++code)
      if (FaultText(code) == f[11]) e.table.faultCode = code;
    if (e.table.faultCode == 0) return std::nullopt;
  }
  return e;
}

}  // namespace fv::monitor
