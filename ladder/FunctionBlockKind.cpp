// Codes of the function-block kinds.
#include "ladder/FunctionBlockKind.h"

namespace fv {

// Only data bytes whose bit is set in the kind's presetBytes are compared. With T's 0x1E, that is
// d1 to d4, so an edit of d0 alone returns false; kinds that are not blocks always return false.
bool PresetChanged(ElementKind k, const FunctionBlockEntry& before, const FunctionBlockEntry& after) {
  const FunctionBlockKindInfo* info = BlockInfoOf(k);
  if (!info) return false;
  for (int i = 0; i < kFunctionBlockDataBytes; ++i)
    if ((info->presetBytes >> i & 1) && before.d[static_cast<size_t>(i)] != after.d[static_cast<size_t>(i)]) return true;
  return false;
}

int DocumentBlockCode(ElementKind k) {
  const FunctionBlockKindInfo* info = BlockInfoOf(k);
  return info ? info->documentCode : 0;
}

std::optional<ElementKind> KindOfDocumentBlockCode(int code) {
  for (const auto& info : kFunctionBlockKinds)
    if (info.documentCode == code) return info.kind;
  return std::nullopt;
}

FunctionValueKind FunctionValueKindOf(ElementKind k) {
  const FunctionBlockKindInfo* info = BlockInfoOf(k);
  return info ? info->valueKind : FunctionValueKind::DriveValues;
}

// Rows with no current-value registers (G, F) are skipped, so Analog and DriveValues give nullopt.
// CodesAreDistinct guarantees at most one row matches any other kind.
std::optional<ElementKind> KindOfFunctionValue(FunctionValueKind v) {
  for (const auto& info : kFunctionBlockKinds)
    if (info.current.count > 0 && info.valueKind == v) return info.kind;
  return std::nullopt;
}

}  // namespace fv
