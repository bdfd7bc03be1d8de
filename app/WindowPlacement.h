// Where a message box goes so that it does not hide the field it is about.
#pragma once

#include <optional>

#include "app/DocumentLayout.h"

namespace fv::app {

// The box (outer size width x height) beside `field`, `gap` pixels away: right of it, else left,
// below, above; the first that lies inside `area`, moved along the field's side to stay inside.
// Nothing when no side has room (the box then goes where the platform puts it).
std::optional<WindowRect> PlaceBeside(const WindowRect& field, int width, int height, const WindowRect& area,
                                      int gap = 8);

}  // namespace fv::app
