// The base of dialogs built from a dialog template of the resource library: the template loaded
// by number, typed access to its controls by id. A dialog class derives from it and attaches its
// behaviour to the controls; it deletes Dialog() when it goes.
#pragma once

#include <QDialog>

#include "app/platform/Texts.h"

namespace platform {

class LoadedDialog {
 public:
  LoadedDialog(int templateId, QWidget* parent) : dialog_(qobject_cast<QDialog*>(LoadDialog(templateId, parent))) {
    loaded_ = dialog_ != nullptr;
    if (!dialog_) dialog_ = new QDialog(parent);  // a missing template still gives a working object
    dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  QDialog* Dialog() const { return dialog_; }
  bool Loaded() const { return loaded_; }  // false: the template is missing
  template <class T = QWidget>
  T* C(int id) const { return Control<T>(dialog_, id); }

 protected:
  QDialog* dialog_;
  bool loaded_ = false;
};

}  // namespace platform
