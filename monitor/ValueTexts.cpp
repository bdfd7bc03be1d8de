// Value texts of the monitors.
#include "monitor/ValueTexts.h"

#include <cstdio>

#include "parameters/ParameterEntry.h"
#include "project/ParameterTable.h"

namespace fv::monitor {

namespace {

std::string FiveDigits(long long value)
{
  if (value < 0) value = 0;  // register values are unsigned; never print a sign to pick from
  char text[32];
  std::snprintf(text, sizeof text, "%05lld", value);
  return text;
}

// The digits with a point before the last `decimals`, keeping at least `whole` digits in front.
std::string Picked(long long value, int whole, int decimals)
{
  const std::string d = FiveDigits(value);
  // "%05d" gives five characters; the formats pick the last whole + decimals of them, or every
  // digit when the value is longer.
  const size_t take = std::max(d.size() - 5 + static_cast<size_t>(whole + decimals), static_cast<size_t>(whole + decimals));
  const std::string tail = d.substr(d.size() > take ? d.size() - take : 0);
  return tail.substr(0, tail.size() - static_cast<size_t>(decimals)) + "." + tail.substr(tail.size() - static_cast<size_t>(decimals));
}

}  // namespace

std::string HundredthsText(long long value) { return Picked(value, 3, 2); }

std::string TenthsText(long long value)
{
  // The five-digit text's first digit is dropped; beyond four digits nothing is.
  return value > 9999 ? Picked(value, 4, 1) : Picked(value, 3, 1);
}

std::string_view FaultText(int code)
{
  struct Entry {
    int code;
    std::string_view text;
  };
  static constexpr Entry kFaults[] = {
      {1, "CPF"},   {2, "EPR"},   {3, "-OV-"},  {4, "-LV-"},  {5, "-OH-"},  {10, "OC-D"},
      {11, "OC-A"}, {12, "OC-C"}, {13, "OV-C"}, {14, "OH-C"}, {15, "OVSP"}, {16, "CTER"},
      {17, "OC-S"}, {20, "-OC-"}, {21, "OL1"},  {22, "OL2"},  {23, "OL3"},  {24, "LV-C"},
      {29, "Err8"}, {30, "STP0"}, {31, "STP1"}, {32, "STP2"}, {33, "E.S."}, {34, "b.b."},
      {35, "ATER"}, {36, "PDER"}, {37, "EFO"},  {38, "ECER"}, {39, "Err4"}, {40, "LOC"},
      {41, "Err1"}, {42, "Err2"}, {43, "Err5"}, {44, "Err6"}, {45, "Err7"},
  };
  for (const Entry& e : kFaults)
    if (e.code == code) return e.text;
  return {};
}

std::string ParameterValueText(int code, int32_t value) { return parameters::EntryText(EditKindOfCode(code), value); }

int EntryDecimals(int code)
{
  const uint8_t kind = EditKindOfCode(code);
  return EditKindFourDigits(kind) ? 0 : EditKindDecimals(kind);
}

int32_t ParseScaledValue(std::string_view text, int decimals)
{
  std::string t(text);
  for (char& c : t)
    if (c == ' ') c = '0';
  if (decimals <= 0) t = t.substr(0, t.find('.'));
  // The point that counts: the first character, or one followed by 1..d characters.
  size_t counting = std::string::npos;
  for (size_t i = 0; i < t.size() && decimals > 0; ++i) {
    if (t[i] != '.') continue;
    const size_t after = t.size() - i - 1;
    if (i == 0 || (after >= 1 && after <= static_cast<size_t>(decimals))) {
      counting = i;
      break;
    }
  }
  const int j = counting == std::string::npos ? 0 : static_cast<int>(t.size() - counting - 1);
  long long n = 0;
  for (char c : t) {
    if (c == '.') continue;
    if (c < '0' || c > '9') break;
    if (n > 99999999) break;  // six characters never get here; keep any text from overflowing
    n = n * 10 + (c - '0');
  }
  for (int k = std::min(j, decimals); k < decimals; ++k) n *= 10;
  return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

std::optional<std::string> FrequencyRangeMessage(int value, int lower, int upper, const RangeTexts& texts)
{
  if (value >= lower && value <= upper) return std::nullopt;
  std::string m;
  m.append(texts.overRange).append(texts.rangeLabel);
  m.append("\n3-01: ").append(HundredthsText(lower)).append(" Hz ~ ");
  m.append("\n3-00: ").append(HundredthsText(upper)).append(" Hz");
  return m;
}

std::optional<std::string> ParameterRangeMessage(int code, int32_t value, const RangeTexts& texts)
{
  return parameters::CheckEntry(code, value, {texts.overRange, texts.codeLabel, texts.rangeLabel});
}

std::string CodeLabel(int code)
{
  char text[16];
  std::snprintf(text, sizeof text, "%d-%02d", code / 100, code % 100);
  return text;
}

}  // namespace fv::monitor
