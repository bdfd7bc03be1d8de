// Arbitrary text as a `fvcli simulate` script on the example conveyor program.
// fuzz-sources: cli/SimulateScript.cpp cli/ProgramTexts.cpp @strings
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/SimulateScript.h"
#include "project/ProjectFile.h"

#ifndef FV_SOURCE_DIR
#define FV_SOURCE_DIR "."
#endif

namespace {

const fv::LadderProgram& Conveyor()
{
    static const std::unique_ptr<fv::ProjectData> project = [] {
        auto p = std::make_unique<fv::ProjectData>();
        fv::RunState run;
        p->LadderPage = true;
        std::vector<std::uint8_t> bytes;
        if (!fv::ReadFileBytes(FV_SOURCE_DIR "/examples/conveyor.plc", bytes) ||
            fv::ReadProjectBytes(bytes, *p, run).Status != fv::ReadStatus::Ok)
            std::abort();
        return p;
    }();
    return project->Ladder;
}

// Tick counts up to 10^8 are the script's right, not a fault; keep runs short.
bool Short(const std::string& script)
{
    std::istringstream lines(script);
    std::string word;
    bool tick = false;
    while (lines >> word) {
        if (tick && word.size() > 3) return false;
        tick = word == "scan" || word == "second" || word == "minute";
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
    if (!Short(script)) return 0;
    std::istringstream in(script);
    std::ostringstream out, err;
    (void)fv::cli::RunSimulation(Conveyor(), in, (size & 1) != 0, out, err);
    return 0;
}
