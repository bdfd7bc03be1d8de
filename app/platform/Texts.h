// Binding of the resource library libfvtexts.so and look-ups by number: strings, menus,
// dialog templates (Qt Designer .ui), controls by id and the library's bitmaps.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace platform {

// Loads libfvtexts.so by name, the program's own directory first, then the normal library
// search path; loading it registers its resources under ":/fvtexts/". Call once, before any
// window exists. On failure returns false and, when error is given, the reason, worded to follow
// "cannot load the resource library libfvtexts.so: " (e.g. "not found in /opt/fv nor on the
// library path (...)"). Later calls return the first result without loading again.
bool BindTexts(std::string* error = nullptr);

bool HasText(int id);
std::vector<int> TextIds();  // ascending

// The whole text, Latin-1 decoded; empty when the id is missing.
QString Text(int id);

// The single-byte text as a NUL-terminated buffer of bufferSize bytes would hold it: cut to
// bufferSize - 1 characters (so TextBytes(1032, 20) gives at most 19). bufferSize is the
// buffer size the callers quote (20, 80, 100, 299...). Empty when missing or bufferSize < 2.
std::string TextBytes(int id, size_t bufferSize);

// One menu entry: an item with its command id, a separator, or a popup with children (a popup
// may carry an id too, e.g. 109 "Co&mpare"; 0 when none).
struct MenuItem {
  int id = 0;
  QString text;
  bool separator = false;
  std::vector<MenuItem> children;
  bool IsPopup() const { return !children.empty(); }
};

// Top-level items of menu 1000 (menu bar) or 2000 (ladder pop-up); empty when missing.
std::vector<MenuItem> Menu(int menuId);

bool HasDialog(int id);
std::vector<int> DialogIds();  // ascending

// Builds dialog template N (":/fvtexts/dialogs/dialog_NNN.ui") with QUiLoader; nullptr when
// missing. The caption is the template's windowTitle; controls are named "id<control id>".
QWidget* LoadDialog(int id, QWidget* parent);

// "id101" for control 101.
QString ControlName(int controlId);

template <class T = QWidget>
T* Control(QWidget* dialog, int controlId) {
  return dialog ? dialog->findChild<T*>(ControlName(controlId)) : nullptr;
}

// "AA" (48 x 64) or "ABOUT02" (102 x 102); a null pixmap when missing.
QPixmap Bitmap(const QString& name);

}  // namespace platform
