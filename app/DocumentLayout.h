// Placement of the one document window and the layout values derived from the screen size:
// rows that fit on the ladder and parameter pages and the anchors of the tool windows.
#pragma once

namespace fv::app {

struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

struct LayoutValues {
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  int LadderRowsVisible = 0;
  int ParameterRowsVisible = 0;
  int ToolAnchorX1 = 0;
  int ToolAnchorX2 = 0;
  int ToolAnchorY = 0;
  bool operator==(const LayoutValues&) const = default;
};

// Narrow screens are laid out as if they were 800 pixels wide.
constexpr int LayoutScreenWidth(int screenWidth) { return screenWidth <= 800 ? 800 : screenWidth; }

// Height offset of the document window: the ladder page leaves room for the ladder toolbar.
constexpr int DocumentHeightOffset(bool ladderToolbarShown, bool highDpi) {
  if (ladderToolbarShown) return highDpi ? -146 : -133;
  return highDpi ? -113 : -100;
}

// The document window's rectangle for the screen size (width already from LayoutScreenWidth).
WindowRect DocumentWindowRect(int screenWidth, int screenHeight, bool ladderToolbarShown,
                              bool highDpi);

// All layout values for a physical screen size.
LayoutValues ComputeLayoutValues(int physicalWidth, int physicalHeight, bool highDpi);

}  // namespace fv::app
