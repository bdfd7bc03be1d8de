// The Input Status Tool (dialog 36): "o"/"x" button pairs that switch the inputs I1..I7 and the
// relays M1..MF of the element image, for the simulator and for the online monitor.
#pragma once

#include "app/platform/LoadedDialog.h"
#include "ladder/ElementKind.h"
#include "project/RunState.h"
#include "simulator/ElementImage.h"
#include "simulator/LiveState.h"

#include <QObject>

#include <array>
#include <cstdint>

class QAbstractButton;
class QDialog;


// The object is a child of its window and goes with it.
class SimInDialog : public QObject, public platform::LoadedDialog {
  Q_OBJECT
 public:
  // Builds the window from dialog 36 as a child of parent; nullptr when the template is missing.
  // openFlag is cleared when the user closes the window.
  static SimInDialog* Create(QWidget* parent, const fv::RunState& run, fv::ElementImage& image,
                             fv::InputToolLink& link, bool& openFlag);

  QDialog* Window() const { return dialog_; }
  // The pair of an element (kind I with 1..7, M with 1..15); nullptr otherwise.
  QAbstractButton* OnButton(fv::ElementKind kind, int number) const;
  QAbstractButton* OffButton(fv::ElementKind kind, int number) const;

  // Every tick: enabling of the I pairs by mode, then every pair from the element image.
  void Refresh();

 private:
  SimInDialog(QWidget* parent, const fv::RunState& run, fv::ElementImage& image,
              fv::InputToolLink& link, bool& openFlag);
  void Press(fv::ElementKind kind, int number, bool on);
  void ShowPair(fv::ElementKind kind, int number);
  void EnableInputPairs();

  const fv::RunState& run_;
  fv::ElementImage& image_;
  fv::InputToolLink& link_;
};
