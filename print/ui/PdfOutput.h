// PDF output of a print job. The interface is free of Qt so that fvcli can call it; the
// implementation draws through the one page renderer.
#pragma once

#include <functional>
#include <string>

#include "print/PageLayout.h"

namespace fv::print {

inline constexpr int kPdfResolution = 600;

struct PdfOutcome {
  bool ok = false;
  int pages = 0;
  std::string error;
};

// Writes every page of the job at 600 dpi. Without a running Qt application (fvcli) one is
// created on the offscreen platform for the call. `pageDone` is told each finished page.
PdfOutcome WritePdf(const std::string& path, const PrintJob& job,
                    const std::function<void(int)>& pageDone = {});

}  // namespace fv::print
