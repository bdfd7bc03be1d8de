// The main of a Qt benchmark program: offscreen unless the caller chose a platform, the
// resource library bound before any window, then the registered benchmarks. Header-only
// because each bench/ui program is built from its own file.
#pragma once

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/platform/Texts.h"

namespace benchapp {

// Returns the program's exit code; `bindMs`, when given, receives the binding time in ms.
inline int Main(int argc, char** argv, const char* name, double* bindMs = nullptr) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QElapsedTimer bind;
  bind.start();
  std::string error;
  if (!platform::BindTexts(&error)) {
    std::fprintf(stderr, "%s: cannot load the resource library: %s\n", name, error.c_str());
    return 2;
  }
  if (bindMs) *bindMs = static_cast<double>(bind.nsecsElapsed()) / 1e6;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchapp
