// Printed preset texts: the packed digits as characters, the time bases as S/M or sec/min.
#include "ladder/BlockPrintTexts.h"

#include "ladder/BlockValues.h"

namespace fv {

namespace {

// The two bytes of an input reference are printed as two characters, with no translation.
std::string RefChars(const BlockInput& r) {
  return std::string{static_cast<char>(r[0]), static_cast<char>(r[1])};
}

// Mode 7 marks each preset with its own base letter.
std::string ShortBase(int base) { return base == 3 ? " M" : " S"; }

}  // namespace

int StoredBlockMode(ElementKind kind, const FunctionBlockEntry& e) {
  // Modes outside a kind's list print as "no mode"; the printout checks the upper end.
  const FunctionBlockKindInfo* info = BlockInfoOf(kind);
  // This is the raw decoded mode, not BlockMode's clamped one. Unknown kinds and kinds without
  // modes give 0.
  return info && info->modes > 0 ? DecodeBlockValues(kind, e).mode : 0;
}

std::string TimerPresetPrintText(const TimerSettings& s, const BlockPrintWords& w) {
  std::string text;
  // Mode 7 prints both presets, each with its own base letter. Base 1 preset 125 and base 3 preset
  // 4 give "012.5 S 0004 M". Other modes print only the first preset, with min for base 3 and sec
  // otherwise.
  if (s.mode == 7) {
    text = FormatTimerValue(s.preset[0], s.base[0]) + ShortBase(s.base[0]) + ' ' +
           FormatTimerValue(s.preset[1], s.base[1]) + ShortBase(s.base[1]);
  } else {
    text = FormatTimerValue(s.preset[0], s.base[0]) + ' ' + (s.base[0] == 3 ? w.min : w.sec);
  }
  // The reset reference is appended only for the modes HasReset accepts.
  if (TimerSettings::HasReset(s.mode)) text += ' ' + w.reset + RefChars(s.reset);
  return text;
}

// The preset is four zero-padded digits, so 42 with default words gives "0042 Direct:I1,Reset:I2"
// when both inputs are I1.
std::string CounterPresetPrintText(const CounterSettings& s, const BlockPrintWords& w) {
  return FormatFixed(s.preset, 4, 0) + ' ' + w.direct + RefChars(s.direction) + ',' + w.reset +
         RefChars(s.reset);
}

std::string AnalogPresetPrintText(const AnalogSettings& s, const BlockPrintWords& w) {
  const AnalogFormat f = AnalogFormatOf(s.quantity, s.unit);
  // Both limits share the one format chosen by quantity and unit. The quantity is appended as a
  // digit after 'V', so quantity 3 gives "V3".
  return FormatAnalog(s.upper, f) + ' ' + FormatAnalog(s.lower, f) + ',' + w.select + 'V' +
         static_cast<char>('0' + s.quantity);
}

std::string EncoderPresetPrintText(const EncoderSettings& s, const BlockPrintWords& w) {
  return FormatFixed(s.a2, 5, 0) + ' ' + FormatFixed(s.c, 5, 0) + ' ' + w.dir + RefChars(s.direction) +
         ',' + w.re + RefChars(s.reset);
}

std::array<std::string, 3> ControlPresetPrintTexts(const ControlSettings& s, const BlockPrintWords& w) {
  // Source 1 or 2 prints the input name in place of the digits. Source 0 prints the stored
  // hundredths, so 5000 becomes "050.00".
  auto frequency = [](int source, int value) {
    return source == 1 ? std::string("V3") : source == 2 ? std::string("V5") : FormatFixed(value, 3, 2);
  };
  // Acceleration and deceleration are tenths of a second, so 100 prints as "0010.0".
  return {w.accDec + FormatFixed(s.acceleration, 4, 1) + '/' + FormatFixed(s.deceleration, 4, 1) + " S",
          w.setSeg + frequency(s.setSource, s.setFrequency) + '/' +
              frequency(s.segmentSource, s.segmentFrequency),
          w.fwdRev + RefChars(s.forwardReverse) + ',' + w.tmCtrl + RefChars(s.terminal)};
}

// Each kind is decoded through its Decode function and then printed. F yields three rows, T, C, G
// and H yield one, and any other kind yields an empty list.
std::vector<std::string> BlockPresetPrintTexts(ElementKind kind, const FunctionBlockEntry& e, const BlockPrintWords& w) {
  switch (kind) {
    case ElementKind::T: return {TimerPresetPrintText(DecodeTimer(e), w)};
    case ElementKind::C: return {CounterPresetPrintText(DecodeCounter(e), w)};
    case ElementKind::G: return {AnalogPresetPrintText(DecodeAnalog(e), w)};
    case ElementKind::H: return {EncoderPresetPrintText(DecodeEncoder(e), w)};
    case ElementKind::F: {
      const auto three = ControlPresetPrintTexts(DecodeControl(e), w);
      return {three.begin(), three.end()};
    }
    default: return {};
  }
}

}  // namespace fv
