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

// Kinds of the current-value read of the monitor poll: the three blocks with a value register
// of their own, and the drive values, which hold the analog quantities the G and F blocks show.
enum class FunctionValueKind : int { Timer = 1, Counter = 2, Analog = 3, DriveValues = 4, Encoder = 5 };

// String ids of a kind's texts: the mode descriptions follow the first one, mode by mode.
struct BlockKindTexts {
  int dialogMode;  // coil dialog: description of mode 1 (without modes: its one text)
  int printName;   // block page: the kind's heading
  int printMode;   // block page: mode 1's name; 0 without modes
  int write;       // progress title of a Write and of an online preset write
  int read;        // progress title of a Read (and of the check after a Write)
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
  int documentCode;              // the document's block kind (DocumentBlockCode)
  FunctionValueKind valueKind;   // what the monitor poll reads for the block box
  uint16_t imageRegister;        // register of the I/O image with the contacts' states
  int imageShift;                // bit of number 1 in it
  uint8_t contactCode;           // ladder transfer: code of contact 1 (inverted: + 0x80)
  uint8_t coilCode;              // ladder transfer: code of coil 1
  bool usedByContacts;           // the block page counts a contact as a use (not only the coil)

  constexpr uint16_t Register(int n) const { return static_cast<uint16_t>(firstRegister + blockRegisters * (n - 1)); }
  constexpr uint16_t WriteRegister(int n) const { return static_cast<uint16_t>(Register(n) + write.offset); }
  constexpr uint16_t PresetRegister(int n) const { return static_cast<uint16_t>(Register(n) + preset.offset); }
  constexpr uint16_t CurrentRegister(int n) const { return static_cast<uint16_t>(Register(n) + current.offset); }
  constexpr bool HasNumber(int n) const { return n >= 1 && n <= entries; }
};

inline constexpr int kFunctionBlockKindCount = 5;

// In the order a program Write sends the blocks and the printout lists them.
inline constexpr std::array<FunctionBlockKindInfo, kFunctionBlockKindCount> kFunctionBlockKinds{{
    {.kind = ElementKind::T, .entries = 8, .entryBytes = kFunctionBlockEntrySize, .table = &LadderProgram::TimerTable,
     .firstRegister = 612, .blockRegisters = 5, .write = {0, 3}, .preset = {1, 2}, .current = {3, 2},
     .presetBytes = 0x1E, .name = "Timer", .modes = 7, .texts = {5006, 7017, 7018, 2007, 2002},
     .documentCode = 1, .valueKind = FunctionValueKind::Timer, .imageRegister = 766, .imageShift = 8,
     .contactCode = 0x20, .coilCode = 0x20, .usedByContacts = true},
    {.kind = ElementKind::C, .entries = 4, .entryBytes = kFunctionBlockEntrySize, .table = &LadderProgram::CounterTable,
     .firstRegister = 652, .blockRegisters = 4, .write = {0, 3}, .preset = {2, 1}, .current = {3, 1},
     .presetBytes = 0x06, .name = "Counter", .modes = 4, .texts = {5013, 7030, 7031, 2008, 2003},
     .documentCode = 2, .valueKind = FunctionValueKind::Counter, .imageRegister = 767, .imageShift = 8,
     .contactCode = 0x30, .coilCode = 0x60, .usedByContacts = true},
    {.kind = ElementKind::G, .entries = 4, .entryBytes = kFunctionBlockEntrySize, .table = &LadderProgram::AnalogCompareTable,
     .firstRegister = 704, .blockRegisters = 3, .write = {0, 3}, .preset = {1, 2}, .current = {0, 0},
     .presetBytes = 0x3E, .name = "Analog", .modes = 3, .texts = {5019, 7039, 7040, 2009, 2004},
     .documentCode = 4, .valueKind = FunctionValueKind::Analog, .imageRegister = 770, .imageShift = 8,
     .contactCode = 0x60, .coilCode = 0xA0, .usedByContacts = true},
    {.kind = ElementKind::H, .entries = 4, .entryBytes = kFunctionBlockEntrySize, .table = &LadderProgram::EncoderCompareTable,
     .firstRegister = 684, .blockRegisters = 5, .write = {0, 4}, .preset = {2, 2}, .current = {4, 1},
     .presetBytes = 0x21E, .name = "Encoder", .modes = 2, .texts = {5026, 7047, 7048, 2010, 2005},
     .documentCode = 5, .valueKind = FunctionValueKind::Encoder, .imageRegister = 770, .imageShift = 0,
     .contactCode = 0x68, .coilCode = 0xE0, .usedByContacts = false},
    {.kind = ElementKind::F, .entries = 8, .entryBytes = kFunctionBlockEntrySize, .table = &LadderProgram::ControlBlockTable,
     .firstRegister = 716, .blockRegisters = 6, .write = {0, 6}, .preset = {2, 4}, .current = {0, 0},
     .presetBytes = 0x61FE, .name = "Control", .modes = 0, .texts = {5005, 7036, 0, 2015, 2014},
     .documentCode = 3, .valueKind = FunctionValueKind::DriveValues, .imageRegister = 769, .imageShift = 8,
     .contactCode = 0x50, .coilCode = 0x30, .usedByContacts = true},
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

constexpr bool CodesAreDistinct() {
  for (size_t i = 0; i < kFunctionBlockKinds.size(); ++i) {
    const FunctionBlockKindInfo& a = kFunctionBlockKinds[i];
    if (a.documentCode < 1 || a.documentCode > kFunctionBlockKindCount) return false;
    for (size_t j = i + 1; j < kFunctionBlockKinds.size(); ++j) {
      const FunctionBlockKindInfo& b = kFunctionBlockKinds[j];
      if (a.documentCode == b.documentCode) return false;
      if (a.current.count > 0 && a.valueKind == b.valueKind) return false;
    }
  }
  return true;
}
static_assert(CodesAreDistinct(), "one document code per kind, one value read per kind with value registers");

// Whether an edit of a block entry changed a byte its preset registers carry, so an online
// preset write has something to send.
bool PresetChanged(ElementKind k, const FunctionBlockEntry& before, const FunctionBlockEntry& after);

// ---- codes of a kind

// The document's block kind, as the block box and the coil dialog publish it for the monitor
// poll and the online block write: 1 T, 2 C, 3 F, 4 G, 5 H; 0 for no block.
int DocumentBlockCode(ElementKind k);
std::optional<ElementKind> KindOfDocumentBlockCode(int code);

// What the monitor poll reads for a block of the kind (the row's valueKind); the drive values
// for a kind without a block.
FunctionValueKind FunctionValueKindOf(ElementKind k);
// The block kind whose own value registers a function-value kind reads; nullopt for Analog and
// DriveValues, which read the drive values.
std::optional<ElementKind> KindOfFunctionValue(FunctionValueKind v);

}  // namespace fv
