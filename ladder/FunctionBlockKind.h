// The five function-block kinds (T, C, G, H, F) in one table: the entries the program reaches,
// where each block sits in the drive's registers and which of them a read, a write, a preset-only
// write and a current-value read touch, and the name listings and printouts give the kind. The
// numeric codes other pieces use for a kind (the document's block kind, the poll's function-value
// kind) are conversions next to the table, so a code never travels without its meaning.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ladder/LadderProgram.h"

namespace fv {

// String ids of a kind's texts: the mode descriptions follow the first one, mode by mode.
struct BlockKindTexts {
  int dialogMode;  // coil dialog: description of mode 1 (without modes: its one text)
  int printName;   // block page: the kind's heading
  int printMode;   // block page: mode 1's name; 0 without modes
  int write;       // progress title of an online preset write
};

// Registers of one block, counted from its first register.
struct BlockRegisters {
  int offset;
  int count;
};

struct FunctionBlockKindInfo {
  ElementKind kind;
  int entries;             // entries 1..entries belong to coils of the program
  int entryBytes;          // bytes of one FunctionBlockEntry (tag + data)
  FunctionBlockTable LadderProgram::* table;
  uint16_t firstRegister;  // first register of block 1
  int blockRegisters;      // registers per block; a read takes them all
  BlockRegisters write;    // what a program Write sends
  BlockRegisters preset;   // what an online preset change sends
  BlockRegisters current;  // the block's current value; count 0: shown from the drive values
  uint32_t presetBytes;    // data bytes the preset registers carry, bit i for d_i
  const char* name;        // listing and printout name of the kind
  int modes;               // modes 1..modes; 0: the kind has none (F)
  BlockKindTexts texts;

  constexpr uint16_t Register(int n) const { return static_cast<uint16_t>(firstRegister + blockRegisters * (n - 1)); }
  constexpr uint16_t WriteRegister(int n) const { return static_cast<uint16_t>(Register(n) + write.offset); }
  constexpr uint16_t PresetRegister(int n) const { return static_cast<uint16_t>(Register(n) + preset.offset); }
  constexpr uint16_t CurrentRegister(int n) const { return static_cast<uint16_t>(Register(n) + current.offset); }
  constexpr bool HasNumber(int n) const { return n >= 1 && n <= entries; }
};

inline constexpr int kFunctionBlockKindCount = 5;

// In the order a program Write sends the blocks and the printout lists them.
inline constexpr std::array<FunctionBlockKindInfo, kFunctionBlockKindCount> kFunctionBlockKinds{{
    {ElementKind::T, 8, kFunctionBlockEntrySize, &LadderProgram::TimerTable, 612, 5, {0, 3}, {1, 2}, {3, 2}, 0x1E, "Timer", 7, {5006, 7017, 7018, 2007}},
    {ElementKind::C, 4, kFunctionBlockEntrySize, &LadderProgram::CounterTable, 652, 4, {0, 3}, {2, 1}, {3, 1}, 0x06, "Counter", 4, {5013, 7030, 7031, 2008}},
    {ElementKind::G, 4, kFunctionBlockEntrySize, &LadderProgram::AnalogCompareTable, 704, 3, {0, 3}, {1, 2}, {0, 0}, 0x3E, "Analog", 3, {5019, 7039, 7040, 2009}},
    {ElementKind::H, 4, kFunctionBlockEntrySize, &LadderProgram::EncoderCompareTable, 684, 5, {0, 4}, {2, 2}, {4, 1}, 0x21E, "Encoder", 2, {5026, 7047, 7048, 2010}},
    {ElementKind::F, 8, kFunctionBlockEntrySize, &LadderProgram::ControlBlockTable, 716, 6, {0, 6}, {2, 4}, {0, 0}, 0x61FE, "Control", 0, {5005, 7036, 0, 2015}},
}};

// The table row of a function-block kind; nullptr for I, Q, M, D.
constexpr const FunctionBlockKindInfo* BlockInfoOf(ElementKind k) {
  for (const auto& info : kFunctionBlockKinds)
    if (info.kind == k) return &info;
  return nullptr;
}

// Position of a kind in kFunctionBlockKinds (the printout's list order); -1 for I, Q, M, D.
constexpr int BlockKindIndex(ElementKind k) {
  for (int i = 0; i < kFunctionBlockKindCount; ++i)
    if (kFunctionBlockKinds[static_cast<size_t>(i)].kind == k) return i;
  return -1;
}

constexpr bool AgreesWithElementKinds() {
  for (const auto& info : kElementKinds)
    if ((BlockKindIndex(info.kind) >= 0) != IsFunctionBlockKind(info.kind)) return false;
  for (const auto& info : kFunctionBlockKinds)
    if (info.entries != InfoOf(info.kind).maxNumber) return false;
  return true;
}
static_assert(AgreesWithElementKinds(), "block coils are the kinds of this table, one entry per coil number");

// Whether an edit of a block entry changed a byte its preset registers carry, so an online
// preset write has something to send.
bool PresetChanged(ElementKind k, const FunctionBlockEntry& before, const FunctionBlockEntry& after);

// ---- codes of a kind

// The document's block kind, as the block box and the coil dialog publish it for the monitor
// poll and the online block write: 1 T, 2 C, 3 F, 4 G, 5 H; 0 for no block.
int DocumentBlockCode(ElementKind k);
std::optional<ElementKind> KindOfDocumentBlockCode(int code);

// Kinds of the current-value read of the monitor poll: the three blocks with a value register
// of their own, and the drive values, which hold the analog quantities the G and F blocks show.
enum class FunctionValueKind : int { Timer = 1, Counter = 2, Analog = 3, DriveValues = 4, Encoder = 5 };
FunctionValueKind FunctionValueKindOf(ElementKind k);  // a block kind; F reads the drive values
// The block kind whose own value registers a function-value kind reads; nullopt for Analog and
// DriveValues, which read the drive values.
std::optional<ElementKind> KindOfFunctionValue(FunctionValueKind v);

}  // namespace fv
