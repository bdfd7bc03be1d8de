// The About box (dialog 22): program name and version, its picture and a button that opens
// the maker's web address (string 8001) in the default browser.
#pragma once

#include <QUrl>

#include "app/platform/LoadedDialog.h"

class QWidget;

class AboutDialog : public platform::LoadedDialog {
 public:
  explicit AboutDialog(QWidget* parent);
  ~AboutDialog() { delete dialog_; }

  void Run();
  // The address the button opens; empty when the text is not a web address.
  static QUrl WebAddress();
};
