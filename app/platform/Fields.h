// Entry fields that take no typing look so: a read-only line edit has the window's background
// instead of the white of a field that takes typing (its text stays black and can be selected
// and copied), now and whenever it is made read-only or editable later.
#pragma once

class QWidget;

namespace platform {

// Applies the look to every line edit of `window` (a loaded dialog template).
void ShowReadOnlyFields(QWidget* window);

}  // namespace platform
