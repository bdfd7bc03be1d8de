// Which of the four tool windows (Input Status, Inverter Status, Simulation Analog, Simulation
// Encoder) a situation wants shown or hidden; the client sends the show/hide notifications for
// the ones whose open flag differs. One policy for the simulator, the page switches and (next)
// the monitor.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "project/RunState.h"

namespace fv {

enum class ToolWant : uint8_t { Leave, Show, Hide };

struct ToolWants {
  ToolWant input = ToolWant::Leave;
  ToolWant status = ToolWant::Leave;
  ToolWant analog = ToolWant::Leave;
  ToolWant encoder = ToolWant::Leave;
};

// Operation > Ladder Simulator on the ladder page: all four; stopping it: none.
ToolWants ToolsOnSimulatorStart();
ToolWants ToolsOnSimulatorStop();
// The ladder monitor started on the ladder page: the two status windows, no simulation tools;
// monitoring ended (Unlink, Abort, Quit): none.
ToolWants ToolsOnLadderMonitorStart();
ToolWants ToolsOnMonitorEnd();
// The ladder page gives way to the parameter page: the two status windows stay only while
// monitoring; the simulation tools go.
ToolWants ToolsLeavingLadderPage(const RunState& run);
// Back to the ladder page: while it is live the status windows come back, and the simulation
// tools too unless a drive is monitored.
ToolWants ToolsEnteringLadderPage(const RunState& run);

// Whether a tool window with the given open flag must be shown (true) or hidden (false); nothing
// to do otherwise.
constexpr bool ToolNeedsShow(ToolWant w, bool open) { return w == ToolWant::Show && !open; }
constexpr bool ToolNeedsHide(ToolWant w, bool open) { return w == ToolWant::Hide && open; }

}  // namespace fv

// ---- Where a tool window goes on the screen

namespace fv {

enum class ToolKind : uint8_t { Input, Status, Analog, Encoder };

// The described position of a tool in the document window's client coordinates, from the
// layout anchors.
struct ClientPoint {
  int x = 0, y = 0;
  bool operator==(const ClientPoint&) const = default;
};
ClientPoint DescribedToolPosition(ToolKind kind, int anchorX1, int anchorY);
// Whether a tool should keep the ladder page's work areas visible: the Input Status Tool, which
// sits beside them.
constexpr bool ToolKeepsWorkAreasClear(ToolKind kind) { return kind == ToolKind::Input; }

// A rectangle in screen pixels (right and bottom exclusive).
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr int right() const { return x + width; }
  constexpr int bottom() const { return y + height; }
  bool operator==(const ScreenRect&) const = default;
};

// Pixels two rectangles share (0 when they do not overlap).
long long OverlapArea(const ScreenRect& a, const ScreenRect& b);

// What the ladder page shows that a tool window should leave visible, in the document's client
// coordinates: the I/O strip, and the line numbers with the first contact column of the grid.
std::vector<ScreenRect> LadderWorkAreas(int anchorX1, int rowsVisible);

struct ToolPlacement {
  // The described position with the window's outer size, in screen coordinates.
  ScreenRect wanted;
  // The part of the screen windows may use.
  ScreenRect area;
  // Page areas this tool should not cover, where another position avoids them.
  std::vector<ScreenRect> keepClear;
  // Tool windows already placed: never covered where avoidable.
  std::vector<ScreenRect> otherTools;
  // Where the tools still to be opened are described to go, with their sizes, in the order they
  // open: left free where that costs nothing, and room left for them somewhere.
  std::vector<ScreenRect> reserved;
  // Where the user last put this tool by hand; it wins over everything but the screen's edge.
  std::optional<ScreenRect> userPlaced;
};

// The described position when it lies inside the area and covers nothing it should leave clear;
// otherwise the nearest position next to what it would cover that does, inside the area; when
// none does, the one covering least (another tool counts far more than the page, the page more
// than a place reserved for a tool still to come). When that place would leave the tools still
// to come (`reserved`, in their opening order, each placed the same way) no room but over
// another tool, the place is chosen among all inside the area so that they have room, or cover
// each other least. A window larger than the area keeps its title bar (top-left corner) on the
// screen.
ScreenRect PlaceToolWindow(const ToolPlacement& placement);

}  // namespace fv
