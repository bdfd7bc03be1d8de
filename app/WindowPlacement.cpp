// Message placement beside a field.
#include "app/WindowPlacement.h"

#include <algorithm>

namespace fv::app {

std::optional<WindowRect> PlaceBeside(const WindowRect& field, int width, int height, const WindowRect& area,
                                      int gap) {
  if (width > area.width || height > area.height) return std::nullopt;
  const int right = area.x + area.width, bottom = area.y + area.height;
  // Along the field's side the box may slide, as long as it stays inside the area.
  auto slideY = [&](int y) { return std::clamp(y, area.y, bottom - height); };
  auto slideX = [&](int x) { return std::clamp(x, area.x, right - width); };
  const int besideY = slideY(field.y + field.height / 2 - height / 2);
  const int besideX = slideX(field.x);
  const WindowRect tries[] = {
      {field.x + field.width + gap, besideY, width, height},
      {field.x - gap - width, besideY, width, height},
      {besideX, field.y + field.height + gap, width, height},
      {besideX, field.y - gap - height, width, height},
  };
  for (const WindowRect& r : tries)
    if (r.x >= area.x && r.y >= area.y && r.x + r.width <= right && r.y + r.height <= bottom) return r;
  return std::nullopt;
}

}  // namespace fv::app
