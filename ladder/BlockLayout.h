// Where the values of a function block sit: in the data bytes d0..d14 of its entry and in the
// registers a program Write sends. One row per kind; the decoder, the coil dialog's encoder, the
// transfer encoding and the scan all read it, so a kind's bytes are described once.
#pragma once

#include <array>
#include <cstdint>

#include "ladder/FunctionBlockKind.h"
#include "ladder/LadderProgram.h"

namespace fv {

// The values a block can hold, as BlockValues names them.
enum class BlockSlot : uint8_t {
  Mode, Quantity, Unit, Base1, Base2, Value1, Value2, Value3, Value4, Source1, Source2, Input1, Input2,
};
inline constexpr int kBlockSlotCount = 13;

// How a value is stored in the data bytes.
enum class BytePlace : uint8_t {
  None,        // the kind has no such value
  HighNibble,  // of byte `byte`; the value is the nibble plus `bias`
  LowNibble,
  Bcd,         // four packed digits in bytes byte, byte+1; a ten-thousands nibble when tenThousands >= 0
  Ref,         // an ElementRef in bytes byte, byte+1
};

struct SlotPlace {
  BytePlace how = BytePlace::None;
  int8_t byte = 0;
  int8_t bias = 0;
  int8_t tenThousands = -1;  // byte holding the ten-thousands digit
  bool tenThousandsHigh = false;
};

// How a value travels in a register word.
enum class WordValue : uint8_t {
  Stored,       // the stored nibble (without bias), `bits` wide at `shift`
  Code,         // the contact code of an ElementRef, one byte at `shift`
  Number,       // the whole word, a plain number
  AnalogLimit,  // the whole word, an analog limit converted by quantity and unit
  Divisor,      // a plain number; 0 reads as 1
};

struct WordPart {
  BlockSlot slot;
  WordValue as;
  uint8_t shift = 0;
  uint8_t bits = 16;
};

struct BlockWord {
  std::array<WordPart, 4> parts{};
  int count = 0;
};

struct ListedSlot {
  BlockSlot slot;
  const char* name;  // listing name of the value
};

struct BlockByteLayout {
  ElementKind kind;
  std::array<SlotPlace, kBlockSlotCount> place{};
  std::array<ListedSlot, 8> listing{};  // the values in listing order
  int listed = 0;
  std::array<BlockWord, 6> words{};     // the registers a Write sends, in order
  int wordCount = 0;

  constexpr const SlotPlace& At(BlockSlot s) const { return place[static_cast<size_t>(s)]; }
};

namespace layout {

struct Slot {
  BlockSlot slot;
  SlotPlace at;
};
constexpr SlotPlace Hi(int byte, int bias = 0) { return {BytePlace::HighNibble, static_cast<int8_t>(byte), static_cast<int8_t>(bias)}; }
constexpr SlotPlace Lo(int byte) { return {BytePlace::LowNibble, static_cast<int8_t>(byte)}; }
constexpr SlotPlace Bcd(int byte) { return {BytePlace::Bcd, static_cast<int8_t>(byte)}; }
// Five digits: the ten-thousands digit in the high or low nibble of another byte.
constexpr SlotPlace Bcd5(int byte, SlotPlace digit) {
  return {BytePlace::Bcd, static_cast<int8_t>(byte), 0, digit.byte, digit.how == BytePlace::HighNibble};
}
constexpr SlotPlace Ref(int byte) { return {BytePlace::Ref, static_cast<int8_t>(byte)}; }

constexpr WordPart Stored(BlockSlot s, int shift, int bits = 4) {
  return {s, WordValue::Stored, static_cast<uint8_t>(shift), static_cast<uint8_t>(bits)};
}
constexpr WordPart Code(BlockSlot s, int shift) { return {s, WordValue::Code, static_cast<uint8_t>(shift), 8}; }
constexpr WordPart Whole(BlockSlot s, WordValue as = WordValue::Number) { return {s, as, 0, 16}; }

template <size_t S, size_t L, size_t W>
constexpr BlockByteLayout Row(ElementKind kind, const Slot (&slots)[S], const ListedSlot (&listing)[L],
                              const std::array<std::array<WordPart, 4>, W>& words, const std::array<int, W>& partCounts) {
  BlockByteLayout r{kind};
  for (const Slot& s : slots) r.place[static_cast<size_t>(s.slot)] = s.at;
  for (size_t i = 0; i < L; ++i) r.listing[i] = listing[i];
  r.listed = static_cast<int>(L);
  for (size_t i = 0; i < W; ++i) r.words[i] = {words[i], partCounts[i]};
  r.wordCount = static_cast<int>(W);
  return r;
}

using S = BlockSlot;
using P = std::array<WordPart, 4>;

// Timer: mode 1..7, presets 1 and 2 with their time bases, reset input. The time bases share
// the first digit of w0: preset 1's in bits 0..1, preset 2's in bits 2..3.
inline constexpr BlockByteLayout kTimer = Row(
    ElementKind::T,
    {{S::Mode, Hi(0)}, {S::Value1, Bcd(1)}, {S::Value2, Bcd(3)}, {S::Input1, Ref(5)}, {S::Base1, Lo(7)}, {S::Base2, Hi(7)}},
    {{S::Mode, "mode"}, {S::Base1, "base1"}, {S::Base2, "base2"}, {S::Value1, "preset1"}, {S::Value2, "preset2"},
     {S::Input1, "reset"}},
    std::array<P, 3>{P{Stored(S::Base1, 12, 2), Stored(S::Base2, 14, 2), Stored(S::Mode, 8), Code(S::Input1, 0)},
                     P{Whole(S::Value1)}, P{Whole(S::Value2)}},
    std::array<int, 3>{4, 1, 1});

// Counter: mode 1..4, preset, direction and reset inputs.
inline constexpr BlockByteLayout kCounter = Row(
    ElementKind::C, {{S::Mode, Hi(0)}, {S::Value1, Bcd(1)}, {S::Input1, Ref(3)}, {S::Input2, Ref(5)}},
    {{S::Mode, "mode"}, {S::Input1, "dir"}, {S::Input2, "reset"}, {S::Value1, "preset"}},
    std::array<P, 3>{P{Stored(S::Mode, 0)}, P{Code(S::Input1, 8), Code(S::Input2, 0)}, P{Whole(S::Value1)}},
    std::array<int, 3>{1, 2, 1});

// Analog comparator: mode 1..3, compared quantity V1..V7 and its unit, upper and lower limit.
inline constexpr BlockByteLayout kAnalog = Row(
    ElementKind::G,
    {{S::Mode, Hi(0)}, {S::Quantity, Lo(0)}, {S::Value1, Bcd5(1, Hi(5))}, {S::Value2, Bcd5(3, Lo(5))}, {S::Unit, Lo(6)}},
    {{S::Mode, "mode"}, {S::Quantity, "quantity"}, {S::Unit, "unit"}, {S::Value1, "upper"}, {S::Value2, "lower"}},
    std::array<P, 3>{P{Stored(S::Mode, 8), Stored(S::Unit, 4), Stored(S::Quantity, 0)},
                     P{Whole(S::Value1, WordValue::AnalogLimit)}, P{Whole(S::Value2, WordValue::AnalogLimit)}},
    std::array<int, 3>{3, 1, 1});

// Encoder comparator: mode 1..2 stored as 0..1, preset A2, divisor C, direction and reset inputs.
inline constexpr BlockByteLayout kEncoder = Row(
    ElementKind::H,
    {{S::Mode, Hi(0, 1)}, {S::Value1, Bcd5(1, Hi(9))}, {S::Value2, Bcd5(3, Lo(9))}, {S::Input1, Ref(5)}, {S::Input2, Ref(7)}},
    {{S::Mode, "mode"}, {S::Input1, "dir"}, {S::Input2, "reset"}, {S::Value1, "a2"}, {S::Value2, "c"}},
    std::array<P, 4>{P{Stored(S::Mode, 0)}, P{Code(S::Input1, 8), Code(S::Input2, 0)},
                     P{Whole(S::Value2, WordValue::Divisor)}, P{Whole(S::Value1)}},
    std::array<int, 4>{1, 2, 1, 1});

// Drive control: set and segment frequency sources, acceleration, deceleration, set and segment
// frequency, forward/reverse and terminal-control inputs.
inline constexpr BlockByteLayout kControl = Row(
    ElementKind::F,
    {{S::Source1, Hi(0)}, {S::Source2, Lo(0)}, {S::Value1, Bcd5(1, Hi(13))}, {S::Value2, Bcd5(3, Lo(13))},
     {S::Value3, Bcd5(5, Hi(14))}, {S::Value4, Bcd5(7, Lo(14))}, {S::Input1, Ref(9)}, {S::Input2, Ref(11)}},
    {{S::Source1, "setsrc"}, {S::Source2, "segsrc"}, {S::Value1, "acc"}, {S::Value2, "dec"}, {S::Value3, "setfreq"},
     {S::Value4, "segfreq"}, {S::Input1, "fwdrev"}, {S::Input2, "term"}},
    std::array<P, 6>{P{Stored(S::Source1, 8), Stored(S::Source2, 0)}, P{Code(S::Input2, 8), Code(S::Input1, 0)},
                     P{Whole(S::Value1)}, P{Whole(S::Value2)}, P{Whole(S::Value3)}, P{Whole(S::Value4)}},
    std::array<int, 6>{2, 2, 1, 1, 1, 1});

}  // namespace layout

// In the order of kFunctionBlockKinds.
inline constexpr std::array<BlockByteLayout, kFunctionBlockKindCount> kBlockByteLayouts{
    layout::kTimer, layout::kCounter, layout::kAnalog, layout::kEncoder, layout::kControl};

// The layout of a function-block kind (T, C, G, H, F).
constexpr const BlockByteLayout& ByteLayoutOf(ElementKind k) {
  for (const auto& l : kBlockByteLayouts)
    if (l.kind == k) return l;
  return kBlockByteLayouts[0];
}

// ---- reading and writing one value

using BlockData = std::array<uint8_t, kFunctionBlockDataBytes>;

constexpr int ReadSlot(const BlockData& d, const SlotPlace& p) {
  const auto at = [&](int i) { return d[static_cast<size_t>(i)]; };
  switch (p.how) {
    case BytePlace::HighNibble: return (at(p.byte) >> 4) + p.bias;
    case BytePlace::LowNibble: return (at(p.byte) & 0x0F) + p.bias;
    case BytePlace::Bcd: {
      const int low = (at(p.byte) >> 4) * 1000 + (at(p.byte) & 0x0F) * 100 + (at(p.byte + 1) >> 4) * 10 + (at(p.byte + 1) & 0x0F);
      if (p.tenThousands < 0) return low;
      const uint8_t t = at(p.tenThousands);
      return (p.tenThousandsHigh ? t >> 4 : t & 0x0F) * 10000 + low;
    }
    default: return 0;
  }
}
constexpr int ReadSlot(const BlockData& d, const BlockByteLayout& l, BlockSlot s) { return ReadSlot(d, l.At(s)); }
// The ElementRef of an input slot.
inline const uint8_t* RefOf(const BlockData& d, const BlockByteLayout& l, BlockSlot s) {
  return &d[static_cast<size_t>(l.At(s).byte)];
}

// Writes a value into its bytes; the other nibble of a shared byte stays. Four-digit fields keep
// the lowest four digits, five-digit ones are held to 0..99999.
void WriteSlot(BlockData& d, const SlotPlace& p, int value);
void WriteRef(BlockData& d, const SlotPlace& p, const uint8_t* ref);

// Bit i set for data byte d_i of the values the given register words carry.
constexpr uint32_t BytesOfWords(const BlockByteLayout& l, int first, int count) {
  uint32_t bytes = 0;
  for (int w = first; w < first + count && w < l.wordCount; ++w)
    for (int i = 0; i < l.words[static_cast<size_t>(w)].count; ++i) {
      const SlotPlace& p = l.At(l.words[static_cast<size_t>(w)].parts[static_cast<size_t>(i)].slot);
      if (p.how == BytePlace::None) continue;
      bytes |= 1u << p.byte;
      if (p.how == BytePlace::Bcd || p.how == BytePlace::Ref) bytes |= 1u << (p.byte + 1);
      if (p.tenThousands >= 0) bytes |= 1u << p.tenThousands;
    }
  return bytes;
}

constexpr bool AgreesWithBlockKinds() {
  for (size_t i = 0; i < kFunctionBlockKinds.size(); ++i) {
    const FunctionBlockKindInfo& k = kFunctionBlockKinds[i];
    const BlockByteLayout& l = kBlockByteLayouts[i];
    if (l.kind != k.kind || l.wordCount != k.write.count) return false;
    if (BytesOfWords(l, k.preset.offset, k.preset.count) != k.presetBytes) return false;
  }
  return true;
}
static_assert(AgreesWithBlockKinds(), "a layout per block kind, a register word per write register, presets from the words");

}  // namespace fv
