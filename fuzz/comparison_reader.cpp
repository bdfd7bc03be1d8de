// Arbitrary bytes as a comparison file (.cmp), and as the sources of a file comparison: what was
// read must lay out on the screen and on every printed page without running off its tables.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "parameters/Comparison.h"
#include "print/PageLayout.h"
#include "project/ProjectFile.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

void LayOut(const fv::ProjectData& project)
{
    fv::parameters::CompareTexts texts;
    fv::parameters::BuildCompareTexts(project, texts);
    for (const fv::parameters::CompareRow& row : texts)
        for (const std::string& v : row.Values) Check(v.size() == fv::parameters::kCompareValueWidth);
    const fv::parameters::CompareLayout layout = fv::parameters::LayoutOfComparison(project);
    for (const fv::parameters::CompareHeader& h : layout.Headers) (void)fv::parameters::HeaderText(project, h);
    for (const fv::parameters::CompareColumn& c : layout.Columns) Check(c.Source >= 0 && c.Source <= fv::parameters::kCompareSources);

    const fv::print::PrintTexts printTexts([](int id) { return std::to_string(id); });
    const fv::print::PrintJob job = fv::print::MakePrintJob(project, {}, {}, printTexts);
    const fv::print::LayoutStyle style = fv::print::PrinterStyle(fv::print::kPrinterSets[0]);
    for (int p = 0; p < job.pages.Pages; ++p) (void)fv::print::BuildPage(job, style, p);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    auto project = std::make_unique<fv::ProjectData>();
    fv::RunState run;
    project->CompareDocument = true;
    if (data[0] & 1) {
        // The same bytes as each of the three sources of a file comparison, against the defaults
        // of a model picked by the first byte.
        fv::parameters::ComparisonRequest request;
        request.Kind = fv::parameters::kCompareFilesDefault;
        request.ModelCode = data[0] >> 1;
        fv::parameters::ComparisonSources sources;
        for (int k = 0; k < fv::parameters::kCompareSources; ++k) {
            request.Names[k] = "source" + std::to_string(k + 1) + ".qpr";
            sources.Bytes[k].assign(bytes.begin(), bytes.end());
            sources.Present[k] = true;
        }
        fv::parameters::ApplyComparisonSources(*project, run, request, sources);
    } else if (fv::ReadProjectBytes(bytes, *project, run).Status != fv::ReadStatus::Ok) {
        return 0;
    }
    LayOut(*project);
    return 0;
}
