// Layout arithmetic of the document window and the tool-window anchors.
#include "app/DocumentLayout.h"

#include <algorithm>

namespace fv::app {

WindowRect DocumentWindowRect(int layoutWidth, int clientWidth, int clientHeight) {
  constexpr int kInset = 2;
  return WindowRect{kInset, kInset, std::max(0, std::min(layoutWidth - 15, clientWidth - 2 * kInset)),
                    std::max(0, clientHeight - 2 * kInset)};
}

LayoutValues ComputeLayoutValues(int physicalWidth, int physicalHeight, bool highDpi) {
  LayoutValues v;
  v.ScreenWidth = LayoutScreenWidth(physicalWidth);
  v.ScreenHeight = physicalHeight;
  // A high-resolution 768-line screen loses one more band to the larger toolbar.
  const int ladderReserve = (highDpi && physicalHeight == 768) ? 181 : 168;
  v.LadderRowsVisible = (v.ScreenHeight - ladderReserve) / 60;
  v.ParameterRowsVisible = (v.ScreenHeight - 135) / 25;
  // C++ division truncates toward zero, as the anchors want on small screens.
  v.ToolAnchorX1 = (v.ScreenWidth - 475) / 2;
  v.ToolAnchorX2 = (v.ScreenWidth - 679) / 2;
  v.ToolAnchorY = (v.ScreenHeight - 476) / 2;
  return v;
}

}  // namespace fv::app
