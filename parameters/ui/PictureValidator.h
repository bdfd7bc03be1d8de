// The input filter of a parameter's entry edits: only texts that fit the code's picture (or can
// still grow into it) can be typed. Used by the parameter page's entry box and the monitors'
// "Set data" edits.
#pragma once

#include <QValidator>

#include <string_view>

#include "app/platform/Latin1.h"
#include "parameters/ParameterEntry.h"

namespace fv::parameters::ui {

class PictureValidator : public QValidator {
 public:
  PictureValidator(std::string_view picture, QObject* parent) : QValidator(parent), picture_(picture) {}
  // The picture of a parameter code.
  static PictureValidator* OfCode(int code, QObject* parent) { return new PictureValidator(PictureOfCode(code), parent); }

  State validate(QString& input, int&) const override {
    switch (FitPicture(picture_, platform::Bytes(input))) {
      case PictureFit::Complete: return Acceptable;
      case PictureFit::Partial: return Intermediate;
      case PictureFit::Invalid: break;
    }
    return Invalid;
  }

 private:
  std::string_view picture_;  // points into the static picture table
};

}  // namespace fv::parameters::ui
