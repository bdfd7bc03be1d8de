// Function-block entries decoded as stored, through the kind's byte layout.
#include "ladder/BlockValues.h"

#include <algorithm>

namespace fv {

namespace {

// This is per-thread scratch returned when a slot has no field of the asked type, so every call
// gets a writable reference. It is reset on each such call, so anything written to it is
// discarded.
thread_local int BadSlot = 0;
thread_local BlockInput BadInput{' ', ' '};

}  // namespace

// Numeric slots map to their fields. Input1, Input2 and anything else fall to the scratch, which
// reads as 0.
int& SlotNumber(BlockValues& v, BlockSlot s) {
  switch (s) {
    case BlockSlot::Mode: return v.mode;
    case BlockSlot::Quantity: return v.quantity;
    case BlockSlot::Unit: return v.unit;
    case BlockSlot::Base1: return v.base[0];
    case BlockSlot::Base2: return v.base[1];
    case BlockSlot::Value1: return v.value[0];
    case BlockSlot::Value2: return v.value[1];
    case BlockSlot::Value3: return v.value[2];
    case BlockSlot::Value4: return v.value[3];
    case BlockSlot::Source1: return v.source[0];
    case BlockSlot::Source2: return v.source[1];
    default: BadSlot = 0; return BadSlot;
  }
}

// Casting away const reuses the mapping, and the int result is a copy, so nothing is written
// through it.
int SlotNumber(const BlockValues& v, BlockSlot s) { return SlotNumber(const_cast<BlockValues&>(v), s); }

// Only Input1 and Input2 have fields. Any other slot gets the blank scratch reference.
BlockInput& SlotInput(BlockValues& v, BlockSlot s) {
  if (s == BlockSlot::Input1) return v.input[0];
  if (s == BlockSlot::Input2) return v.input[1];
  BadInput = {' ', ' '};
  return BadInput;
}

const BlockInput& SlotInput(const BlockValues& v, BlockSlot s) { return SlotInput(const_cast<BlockValues&>(v), s); }

// All 13 slots are walked through the kind's layout. Ref places copy their two bytes, other placed
// slots read their number with the bias added, and unplaced slots keep the BlockValues defaults.
// An unknown kind returns the defaults with only kind set.
BlockValues DecodeBlockValues(ElementKind kind, const FunctionBlockEntry& e) {
  BlockValues v;
  v.kind = kind;
  if (!BlockInfoOf(kind)) return v;
  const BlockByteLayout& l = ByteLayoutOf(kind);
  for (int i = 0; i < kBlockSlotCount; ++i) {
    const auto s = static_cast<BlockSlot>(i);
    const SlotPlace& p = l.At(s);
    if (p.how == BytePlace::Ref) {
      const uint8_t* r = RefOf(e.d, l, s);
      SlotInput(v, s) = {r[0], r[1]};
    } else if (p.how != BytePlace::None) {
      SlotNumber(v, s) = ReadSlot(e.d, p);
    }
  }
  return v;
}

int BlockMode(ElementKind kind, const FunctionBlockEntry& e) {
  const FunctionBlockKindInfo* info = BlockInfoOf(kind);
  if (!info || info->modes == 0) return 0;
  const SlotPlace& p = ByteLayoutOf(kind).At(BlockSlot::Mode);
  // Unlike DecodeBlockValues, the mode is clamped into 1..modes, so a stored 0 reads as 1. Unknown
  // kinds and kinds without modes give 0.
  return std::clamp(ReadSlot(e.d, p), 1, info->modes);
}

// Only placed slots are written, so bytes the layout does not cover keep their old contents; Store
// zeroes them first. An unknown kind writes nothing.
void WriteBlockValues(const BlockValues& v, FunctionBlockEntry& e) {
  if (!BlockInfoOf(v.kind)) return;
  const BlockByteLayout& l = ByteLayoutOf(v.kind);
  for (int i = 0; i < kBlockSlotCount; ++i) {
    const auto s = static_cast<BlockSlot>(i);
    const SlotPlace& p = l.At(s);
    if (p.how == BytePlace::Ref) WriteRef(e.d, p, SlotInput(v, s).data());
    else if (p.how != BytePlace::None) WriteSlot(e.d, p, SlotNumber(v, s));
  }
}

// One field is produced per listing entry, in the layout's listing order. Inputs appear as
// ElementRefText of their bytes, and numbers appear in decimal as decoded, including any bias.
std::vector<BlockField> BlockFieldsOf(const BlockValues& v) {
  std::vector<BlockField> out;
  if (!BlockInfoOf(v.kind)) return out;
  const BlockByteLayout& l = ByteLayoutOf(v.kind);
  for (int i = 0; i < l.listed; ++i) {
    const ListedSlot& f = l.listing[static_cast<size_t>(i)];
    out.push_back({f.name, IsInputSlot(f.slot) ? ElementRefText(SlotInput(v, f.slot).data())
                                               : std::to_string(SlotNumber(v, f.slot))});
  }
  return out;
}

}  // namespace fv
