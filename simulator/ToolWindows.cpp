// Tool window policy.
#include "simulator/ToolWindows.h"

namespace fv {

ToolWants ToolsOnSimulatorStart() { return {ToolWant::Show, ToolWant::Show, ToolWant::Show, ToolWant::Show}; }

ToolWants ToolsOnSimulatorStop() { return {ToolWant::Hide, ToolWant::Hide, ToolWant::Hide, ToolWant::Hide}; }

ToolWants ToolsOnLadderMonitorStart() { return {ToolWant::Show, ToolWant::Show, ToolWant::Hide, ToolWant::Hide}; }

ToolWants ToolsOnMonitorEnd() { return {ToolWant::Hide, ToolWant::Hide, ToolWant::Hide, ToolWant::Hide}; }

ToolWants ToolsLeavingLadderPage(const RunState& run) {
  const ToolWant statusWindows = run.MonitorMode ? ToolWant::Show : ToolWant::Hide;
  return {statusWindows, statusWindows, ToolWant::Hide, ToolWant::Hide};
}

ToolWants ToolsEnteringLadderPage(const RunState& run) {
  if (!(run.LadderLive || run.MonitorMode)) return {};
  const ToolWant simulationTools = run.MonitorMode ? ToolWant::Leave : ToolWant::Show;
  return {ToolWant::Show, ToolWant::Show, simulationTools, simulationTools};
}

}  // namespace fv

// ---- Placement on the screen

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace fv {
namespace {

// The strip's 23 text lines start at y 70, 17 pixels apart, 18 characters of 8 pixels from x 4.
constexpr int kStripTop = 70, kStripLines = 23, kStripLineHeight = 17, kStripLeft = 4, kStripWidth = 18 * 8;
// Line numbers start at X+4; the first contact column ends at X+100; the grid starts at y 35.
constexpr int kGridTop = 35, kRowHeight = 60, kNumbersLeft = 4, kFirstContactRight = 100;

ScreenRect MoveInside(ScreenRect r, const ScreenRect& area) {
  r.x = std::max(area.x, std::min(r.x, area.right() - r.width));
  r.y = std::max(area.y, std::min(r.y, area.bottom() - r.height));
  return r;
}

long long Covered(const ScreenRect& r, const std::vector<ScreenRect>& rects) {
  long long sum = 0;
  for (const ScreenRect& o : rects) sum += OverlapArea(r, o);
  return sum;
}

}  // namespace

ClientPoint DescribedToolPosition(ToolKind kind, int anchorX1, int anchorY) {
  switch (kind) {
    case ToolKind::Input: return {0, anchorY + 71};
    case ToolKind::Status: return {anchorX1 + 220, anchorY + 130};
    case ToolKind::Analog: return {anchorX1 + 469, anchorY + 20};
    case ToolKind::Encoder: return {anchorX1 + 469, anchorY + 181};
  }
  return {};
}

long long OverlapArea(const ScreenRect& a, const ScreenRect& b) {
  const long long w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
  const long long h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

std::vector<ScreenRect> LadderWorkAreas(int anchorX1, int rowsVisible) {
  return {
      {kStripLeft, kStripTop, kStripWidth, kStripLines * kStripLineHeight},
      {anchorX1 + kNumbersLeft, kGridTop, kFirstContactRight - kNumbersLeft, kRowHeight * std::max(rowsVisible, 1)},
  };
}

namespace {

// The positions worth trying: the described one (moved inside), then beside each thing it would
// cover, and beside what those cover in turn.
std::vector<ScreenRect> NearbyPositions(const ToolPlacement& p, const std::vector<ScreenRect>& obstacles) {
  std::vector<ScreenRect> candidates{MoveInside(p.wanted, p.area)};
  for (size_t round = 0, from = 0; round < 2; ++round) {
    const size_t to = candidates.size();
    for (size_t i = from; i < to; ++i) {
      const ScreenRect c = candidates[i];
      for (const ScreenRect& o : obstacles) {
        if (OverlapArea(c, o) == 0) continue;
        for (ScreenRect next : {ScreenRect{c.x, o.bottom(), c.width, c.height},
                                ScreenRect{c.x, o.y - c.height, c.width, c.height},
                                ScreenRect{o.right(), c.y, c.width, c.height},
                                ScreenRect{o.x - c.width, c.y, c.width, c.height}})
          candidates.push_back(MoveInside(next, p.area));
      }
    }
    from = to;
  }
  return candidates;
}

// Every position whose left and top edges lie on an edge of the area or of an obstacle: where
// any free place exists, one of these is free too.
std::vector<ScreenRect> EdgePositions(const ToolPlacement& p, const std::vector<ScreenRect>& obstacles) {
  const int w = p.wanted.width, h = p.wanted.height;
  std::vector<int> xs{p.area.x, p.area.right() - w, p.wanted.x}, ys{p.area.y, p.area.bottom() - h, p.wanted.y};
  for (const ScreenRect& o : obstacles) {
    xs.insert(xs.end(), {o.right(), o.x - w});
    ys.insert(ys.end(), {o.bottom(), o.y - h});
  }
  std::vector<ScreenRect> out;
  for (int x : xs)
    for (int y : ys) out.push_back(MoveInside({x, y, w, h}, p.area));
  return out;
}

std::vector<ScreenRect> Obstacles(const ToolPlacement& p) {
  std::vector<ScreenRect> obstacles = p.keepClear;
  obstacles.insert(obstacles.end(), p.otherTools.begin(), p.otherTools.end());
  obstacles.insert(obstacles.end(), p.reserved.begin(), p.reserved.end());
  return obstacles;
}

int Distance(const ScreenRect& r, const ScreenRect& wanted) { return std::abs(r.x - wanted.x) + std::abs(r.y - wanted.y); }

// The tool alone: covering another tool is worse than covering any amount of the page, which is
// worse than covering a reserved place; then the shorter move wins.
ScreenRect NearestFree(const ToolPlacement& p) {
  auto rank = [&](const ScreenRect& r) {
    return std::tuple(Covered(r, p.otherTools), Covered(r, p.keepClear), Covered(r, p.reserved), Distance(r, p.wanted));
  };
  const std::vector<ScreenRect> candidates = NearbyPositions(p, Obstacles(p));
  ScreenRect best = candidates.front();
  for (const ScreenRect& c : candidates)
    if (rank(c) < rank(best)) best = c;
  return best;
}

// With the tool at `at`, the tools still to come placed one after the other as they will be:
// how much of any tool then covers another.
long long ToolsCoveredAfter(const ToolPlacement& p, const ScreenRect& at) {
  std::vector<ScreenRect> open = p.otherTools;
  long long covered = Covered(at, open);
  open.push_back(at);
  for (size_t i = 0; i < p.reserved.size(); ++i) {
    ToolPlacement next;
    next.wanted = p.reserved[i];
    next.area = p.area;
    next.otherTools = open;
    next.reserved.assign(p.reserved.begin() + static_cast<std::ptrdiff_t>(i) + 1, p.reserved.end());
    const ScreenRect placed = NearestFree(next);
    covered += Covered(placed, open);
    open.push_back(placed);
  }
  return covered;
}

}  // namespace

ScreenRect PlaceToolWindow(const ToolPlacement& p) {
  if (p.userPlaced) return MoveInside(*p.userPlaced, p.area);
  const ScreenRect nearest = NearestFree(p);
  if (p.reserved.empty() || ToolsCoveredAfter(p, nearest) == 0) return nearest;
  // The nearest place leaves the tools still to come no room but on top of each other (a
  // small screen, a large scale): look further, for a place that leaves room for all of them.
  const std::vector<ScreenRect> obstacles = Obstacles(p);
  std::vector<ScreenRect> candidates = NearbyPositions(p, obstacles);
  const std::vector<ScreenRect> edges = EdgePositions(p, obstacles);
  candidates.insert(candidates.end(), edges.begin(), edges.end());
  auto rank = [&](const ScreenRect& r) {
    return std::tuple(ToolsCoveredAfter(p, r), Covered(r, p.keepClear), Distance(r, p.wanted));
  };
  ScreenRect best = nearest;
  auto bestRank = rank(best);
  for (const ScreenRect& c : candidates) {
    if (Covered(c, p.otherTools) > std::get<0>(bestRank)) continue;  // cannot do better
    if (const auto r = rank(c); r < bestRank) {
      best = c;
      bestRank = r;
    }
  }
  return best;
}

}  // namespace fv
