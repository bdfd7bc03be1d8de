// Codes of the function-block kinds.
#include "ladder/FunctionBlockKind.h"

namespace fv {

namespace {

// Index = document block code.
constexpr ElementKind kDocumentOrder[] = {ElementKind::T, ElementKind::C, ElementKind::F, ElementKind::G, ElementKind::H};

}  // namespace

bool PresetChanged(ElementKind k, const FunctionBlockEntry& before, const FunctionBlockEntry& after) {
  const FunctionBlockKindInfo* info = BlockInfoOf(k);
  if (!info) return false;
  for (int i = 0; i < kFunctionBlockDataBytes; ++i)
    if ((info->presetBytes >> i & 1) && before.d[static_cast<size_t>(i)] != after.d[static_cast<size_t>(i)]) return true;
  return false;
}

int DocumentBlockCode(ElementKind k) {
  for (int i = 0; i < 5; ++i)
    if (kDocumentOrder[i] == k) return i + 1;
  return 0;
}

std::optional<ElementKind> KindOfDocumentBlockCode(int code) {
  if (code < 1 || code > 5) return std::nullopt;
  return kDocumentOrder[code - 1];
}

FunctionValueKind FunctionValueKindOf(ElementKind k) {
  switch (k) {
    case ElementKind::T: return FunctionValueKind::Timer;
    case ElementKind::C: return FunctionValueKind::Counter;
    case ElementKind::G: return FunctionValueKind::Analog;
    case ElementKind::H: return FunctionValueKind::Encoder;
    default: return FunctionValueKind::DriveValues;
  }
}

std::optional<ElementKind> KindOfFunctionValue(FunctionValueKind v) {
  switch (v) {
    case FunctionValueKind::Timer: return ElementKind::T;
    case FunctionValueKind::Counter: return ElementKind::C;
    case FunctionValueKind::Encoder: return ElementKind::H;
    default: return std::nullopt;
  }
}

}  // namespace fv
