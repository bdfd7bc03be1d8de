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

// The document window's rectangle in the client area of `clientWidth` x `clientHeight`: 2
// pixels in from the top-left corner, as wide as the layout width (from LayoutScreenWidth) less
// 15 allows inside the client, and down to 2 pixels above the client's bottom edge. It follows
// the space the toolbars, the status bar and the window manager's decorations leave, whatever
// their real sizes, so no band of the client shows below it and nothing of it is hidden.
WindowRect DocumentWindowRect(int layoutWidth, int clientWidth, int clientHeight);

// All layout values for a physical screen size.
LayoutValues ComputeLayoutValues(int physicalWidth, int physicalHeight, bool highDpi);

}  // namespace fv::app
