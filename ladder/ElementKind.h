// The element kinds of the ladder (I, Q, M, T, C, G, H, F, D) in one table: letters, number
// ranges, contact/coil roles, dialog names, symbol slots. Every other piece asks this table.
#pragma once

#include <cstdint>
#include <optional>

namespace fv {

enum class ElementKind : uint8_t { I, Q, M, T, C, G, H, F, D };
inline constexpr int kElementKindCount = 9;

// What a coil of the kind drives: a bit of the image, or a function block (the block kinds and
// their facts are in ladder/FunctionBlockKind.h).
enum class CoilRole : uint8_t { None, Bit, Block };

struct ElementKindInfo {
  ElementKind kind;
  char upper;          // "STR" contact, coil and ElementRef letter
  char lower;          // "STR NOT" contact
  int maxNumber;       // numbers are 1..maxNumber; 0 for D (no number)
  bool asContact;
  bool asCoil;
  CoilRole coilRole;
  const char* roleName;  // as the dialogs name it; empty for the edge contact, which has no entry
  int symbolBase;        // index of number 1 in the SymbolTable; -1 when the kind has no symbols
};

inline constexpr ElementKindInfo kElementKinds[kElementKindCount] = {
    {ElementKind::I, 'I', 'i', 7, true, false, CoilRole::None, "I (Input Contact)", 0},
    {ElementKind::Q, 'Q', 'q', 2, true, true, CoilRole::Bit, "Q (Output Contact/Coil)", 7},
    {ElementKind::M, 'M', 'm', 15, true, true, CoilRole::Bit, "M (Auxiliary Contact)", 9},
    {ElementKind::T, 'T', 't', 8, true, true, CoilRole::Block, "T (Timer Contact)", 24},
    {ElementKind::C, 'C', 'c', 4, true, true, CoilRole::Block, "C (Counter Contact)", 32},
    {ElementKind::G, 'G', 'g', 4, true, true, CoilRole::Block, "G (Analog Contact)", 36},
    {ElementKind::H, 'H', 'h', 4, true, true, CoilRole::Block, "H (Encoder Contact)", 40},
    {ElementKind::F, 'F', 'f', 8, true, true, CoilRole::Block, "F (Control Contact)", 44},
    {ElementKind::D, 'D', 'd', 0, true, false, CoilRole::None, "", -1},
};

constexpr const ElementKindInfo& InfoOf(ElementKind k) { return kElementKinds[static_cast<int>(k)]; }
constexpr int IndexOf(ElementKind k) { return static_cast<int>(k); }

// Kind of a letter in either case; nullopt for anything else ('-', ' ', ...).
constexpr std::optional<ElementKind> KindOfLetter(uint8_t c) {
  for (const auto& info : kElementKinds)
    if (c == static_cast<uint8_t>(info.upper) || c == static_cast<uint8_t>(info.lower)) return info.kind;
  return std::nullopt;
}
constexpr bool IsInvertedLetter(uint8_t c) { return c >= 'a' && c <= 'z'; }

// Kinds whose coils name a function block (one coil per number).
constexpr bool IsFunctionBlockKind(ElementKind k) { return InfoOf(k).coilRole == CoilRole::Block; }

constexpr bool NumberInRange(ElementKind k, int n) { return n >= 1 && n <= InfoOf(k).maxNumber; }

// One upper-case hexadecimal character per element number.
constexpr int NumberOfChar(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr uint8_t CharOfNumber(int n) {
  return static_cast<uint8_t>(n < 10 ? n + '0' : n + ('A' - 10));
}

// SymbolTable slot of an element, -1 when it has none.
constexpr int SymbolIndexOf(ElementKind k, int n) {
  const auto& info = InfoOf(k);
  return (info.symbolBase < 0 || !NumberInRange(k, n)) ? -1 : info.symbolBase + n - 1;
}

}  // namespace fv
