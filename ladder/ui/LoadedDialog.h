// A dialog template of the resource library with typed access to its controls by id; the ladder
// dialogs attach their behaviour to one of these.
#pragma once

#include <QDialog>
#include <QString>

#include <string>

#include "app/platform/Texts.h"

namespace ladderui {

class LoadedDialog {
 public:
  LoadedDialog(int templateId, QWidget* parent) : dialog_(qobject_cast<QDialog*>(platform::LoadDialog(templateId, parent))) {
    if (!dialog_) dialog_ = new QDialog(parent);  // a missing template still gives a working object
    dialog_->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  QDialog* Dialog() const { return dialog_; }
  template <class T = QWidget>
  T* C(int id) const { return platform::Control<T>(dialog_, id); }

 protected:
  QDialog* dialog_;
};

// Latin-1 at the toolkit boundary: the program's texts are single-byte.
inline QString Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace ladderui
