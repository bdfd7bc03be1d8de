// Feeds arbitrary bytes to the project-file reader (every kind, and as a comparison source), then
// checks the invariants the views rely on and that what was read writes and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "project/ParameterTable.h"
#include "project/ProjectFile.h"

namespace {

void Check(bool ok)
{
    if (!ok) std::abort();
}

void CheckInvariants(const fv::ProjectData& p)
{
    Check(p.ParameterRowCount >= 0 && p.ParameterRowCount <= fv::kViewRowSlots);
    for (const auto& list : p.ParameterRowList)
        for (int i = 0; i < fv::kRowListCapacity; ++i) {
            const fv::ParameterRow& r = list[i];
            Check(r.Shown <= 1);
            if (r.Shown) Check(i < fv::kViewRowSlots && fv::IsValidSlot(r.Group(), r.Index()));
        }
    const auto& lp = p.Ladder;
    Check(lp.CommentLineCount >= 0 && lp.CommentLineCount <= fv::kMaxCommentLines);
    int comments = 0;
    for (int i = 0; i < fv::kMaxDisplayLines; ++i) {
        if (lp.DisplayLineKind[i] == 1) {
            Check(i < lp.DisplayLineCount());
            ++comments;
        } else {
            Check(lp.DisplayLineKind[i] == 0);
        }
    }
    Check(comments == lp.CommentLineCount);
    for (std::size_t i = 0; i < p.PrintTitles.size(); ++i) Check(p.PrintTitles[i].size() <= fv::kPrintTitleLengths[i]);
    for (const auto& d : p.StationDescriptions) Check(d.size() <= fv::kStationDescriptionLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);

    auto project = std::make_unique<fv::ProjectData>();
    fv::RunState run;
    project->LadderPage = (mode & 1) != 0;      // the kind a headerless file is read as
    project->CompareDocument = (mode & 2) != 0;

    if (mode & 4) {
        const int k = 1 + (mode >> 3) % 3;
        fv::ReadCompareSourceBytes(bytes, k, *project);
        CheckInvariants(*project);
        return 0;
    }
    const fv::ReadOutcome out = fv::ReadProjectBytes(bytes, *project, run);
    CheckInvariants(*project);
    if (out.Status != fv::ReadStatus::Ok) return 0;

    // Once written, a project reads back and writes again to the same bytes. (The first write may
    // normalise what the file held: out-of-range numbers, non-decimal nibbles.)
    const std::string first = fv::EncodeProject(*project);
    auto reread = [&](const std::string& bytes) {
        auto p = std::make_unique<fv::ProjectData>();
        p->LadderPage = project->LadderPage;
        p->CompareDocument = project->CompareDocument;
        const std::span<const std::uint8_t> s(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        Check(fv::ReadProjectBytes(s, *p, run).Status == fv::ReadStatus::Ok);
        CheckInvariants(*p);
        return fv::EncodeProject(*p);
    };
    const std::string second = reread(first);
    Check(reread(second) == second);
    return 0;
}
