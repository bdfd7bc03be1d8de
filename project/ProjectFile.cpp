// Project files are byte streams in text mode: a 10 is stored as 13 10, every 13 is dropped and a
// 26 ends the data on reading. Text lines are written as text 13 10 (13 13 10 on disk).
#include "project/ProjectFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "ladder/FunctionBlockKind.h"
#include "project/ParameterTable.h"
#include "project/ProjectNaming.h"
#include "project/SafeFile.h"

namespace fv {

namespace {

constexpr int kImageBytes = kGroupCount * kSlotsPerGroup * 3;  // 1440
constexpr int kRowListBytes = kRowListCapacity * 3;           // 540
constexpr int kSymbolTextLength = kSymbolTextSize - 1;        // 12
constexpr int kCommentTextLength = kCommentTextSize - 1;      // 51

// ---- reading -------------------------------------------------------------------------------

// The data as the text-mode stream delivers it: 13 dropped, 26 ends it.
std::string LogicalBytes(std::span<const std::uint8_t> disk)
{
    std::string out;
    out.reserve(disk.size());
    // Example: disk bytes 65 13 10 26 66 give the two bytes 65 10, because the 13 is dropped and
    // the 26 stops the scan before the 66 is seen.
    for (std::uint8_t b : disk) {
        if (b == 26) break;
        if (b != 13) out.push_back(static_cast<char>(b));
    }
    return out;
}

// A cursor over the logical bytes that never fails. A short or cut file reads as 0xFF bytes, empty
// lines and zero numbers, so the section readers never test for the end of the data.
class StreamReader {
public:
    explicit StreamReader(std::string_view data) : data_(data) {}

    // Past the end every byte reads as 0xFF.
    std::uint8_t Byte() { return pos_ < data_.size() ? static_cast<std::uint8_t>(data_[pos_++]) : 0xFF; }
    void Bytes(std::uint8_t* out, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) out[i] = Byte();
    }
    // Clamped so that pos_ never passes the end, which keeps the end tests in Byte and Line valid.
    void Skip(std::size_t n) { pos_ = std::min(data_.size(), pos_ + n); }

    // Up to the next 10 (dropped), cut to cap; past the end an empty line.
    std::string_view Line(std::size_t cap)
    {
        if (pos_ >= data_.size()) return std::string_view("", 0);
        std::size_t end = data_.find('\n', pos_);
        std::string_view text;
        if (end == std::string_view::npos) {
            text = data_.substr(pos_);
            pos_ = data_.size();
        } else {
            text = data_.substr(pos_, end - pos_);
            pos_ = end + 1;
        }
        // The cut is made after the whole line and its 10 are consumed, so a line that is too long
        // loses its tail but the next read still starts on the following line.
        return text.substr(0, cap);
    }

    // A fixed-width decimal number read like atoi: leading blanks, a sign, digits.
    int Number(std::size_t width)
    {
        // width must not exceed the 8-byte buffer; the callers pass 3 and 4. Example: " -7" with
        // width 3 gives -7, and "12x" gives 12 because the digits stop at the x. Past the end the
        // 0xFF bytes hold no digits, so the result is 0.
        std::uint8_t buf[8]{};
        Bytes(buf, width);
        std::size_t i = 0;
        while (i < width && (buf[i] == ' ' || buf[i] == '\t')) ++i;
        bool negative = false;
        if (i < width && (buf[i] == '-' || buf[i] == '+')) negative = buf[i++] == '-';
        int v = 0;
        for (; i < width && buf[i] >= '0' && buf[i] <= '9'; ++i) v = v * 10 + (buf[i] - '0');
        return negative ? -v : v;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

// V100, V110 and V120 are older row-list layouts that are mapped into the 180-entry list on
// reading. AsStored reads the 180 entries one for one.
enum class RowListVersion { V100, V110, V120, AsStored };

struct Header {
    char Text[kHeaderLength]{};
    RowListVersion Version = RowListVersion::AsStored;
    int VersionNumber = 170;
};

// The version digits are header bytes 10, 12 and 13. For "VZUTH Ver:1.70" they are '1', '7' and
// '0', giving 170. If any of them is not a digit, VersionNumber keeps 170. Only 1.00, 1.10 and
// 1.20 select an old layout; 1.70, which every header written here carries, stays AsStored, so a
// saved list reads back entry for entry.
Header ParseHeader(StreamReader& in)
{
    Header h;
    in.Bytes(reinterpret_cast<std::uint8_t*>(h.Text), kHeaderLength);
    const char a = h.Text[10], b = h.Text[12], c = h.Text[13];
    auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    if (digit(a) && digit(b) && digit(c)) h.VersionNumber = (a - '0') * 100 + (b - '0') * 10 + (c - '0');
    if (a == '1' && c == '0') {
        if (b == '0') h.Version = RowListVersion::V100;
        else if (b == '1') h.Version = RowListVersion::V110;
        else if (b == '2') h.Version = RowListVersion::V120;
    }
    return h;
}

// The ladder header exactly, or any first character followed by "ZUTH " (V and M name their kind;
// any other is read as the kind already open).
bool RecognisedHeader(std::string_view text)
{
    return text == kLadderHeader || text.substr(1, 5) == "ZUTH ";
}

ParameterRow ReadRow(StreamReader& in)
{
    ParameterRow r;
    r.Shown = in.Byte();
    r.GroupTag = in.Byte();
    r.IndexTag = in.Byte();
    return r;
}

// Reads the row list in the layout of its version into list; returns how many rows were inserted.
int ReadRowList(StreamReader& in, RowListVersion version, bool shownInserted, ParameterRowArray& list)
{
    // Cleared first, so rows that no span or insert fills stay all-zero.
    list = {};
    struct Span {
        int FileFirst, FileLast, RowFirst;
    };
    struct Insert {
        int Row, Group, Index;
    };
    // Each span copies file entries FileFirst..FileLast to rows that start at RowFirst. The gaps
    // between spans are the rows that the inserts fill. Example for V100: file 0..24 goes to rows
    // 0..24, and file 25 goes to row 26, which leaves row 25 for insert {25, 2, 8}. The last span
    // ends at row 155, so 156 rows are used.
    static constexpr Span k100[] = {{0, 24, 0}, {25, 60, 26}, {61, 70, 63}, {71, 132, 75}, {133, 149, 139}};
    static constexpr Span k110[] = {{0, 61, 0}, {62, 71, 63}, {72, 133, 75}, {134, 150, 139}, {151, 154, 156}};
    static constexpr Span k120[] = {{0, 72, 0}, {73, 153, 75}, {154, 177, 156}};
    static constexpr Insert i100[] = {{25, 2, 8}, {62, 4, 6}, {73, 5, 10}, {74, 5, 11}, {137, 12, 7}, {138, 12, 8}};
    static constexpr Insert i110[] = {{62, 4, 6}, {73, 5, 10}, {74, 5, 11}, {137, 12, 7}, {138, 12, 8}};
    static constexpr Insert i120[] = {{73, 5, 10}, {74, 5, 11}};

    std::span<const Span> spans;
    std::span<const Insert> inserts;
    // V100 stores 150 entries and V110 stores 155. V120 stores the full 180, but its spans only
    // reach file entry 177, so the last two entries are read and dropped.
    int fileEntries = kRowListCapacity;
    switch (version) {
    case RowListVersion::V100: spans = k100; inserts = i100; fileEntries = 150; break;
    case RowListVersion::V110: spans = k110; inserts = i110; fileEntries = 155; break;
    case RowListVersion::V120: spans = k120; inserts = i120; break;
    case RowListVersion::AsStored:
        for (auto& r : list) r = ReadRow(in);
        return 0;
    }
    std::vector<ParameterRow> file(fileEntries);
    for (auto& r : file) r = ReadRow(in);
    for (const Span& s : spans)
        for (int f = s.FileFirst; f <= s.FileLast; ++f) list[s.RowFirst + f - s.FileFirst] = file[f];
    for (const Insert& i : inserts) list[i.Row] = ParameterRow::Make(shownInserted, i.Group, i.Index);
    // The number of inserted rows: 6, 5 or 2. AsStored returns 0, so a current file's row count is
    // not changed.
    return static_cast<int>(inserts.size());
}

void ReadImage(StreamReader& in, ParameterImage& image)
{
    for (auto& group : image.Entries)
        for (auto& entry : group) in.Bytes(entry.data(), 3);
}

// Maps comparison source 1 to Setting and 2 to SecondValue; any other k gives ThirdValue.
std::int32_t ParameterRecord::*ValueOfSource(int k)
{
    return k == 1 ? &ParameterRecord::Setting : k == 2 ? &ParameterRecord::SecondValue : &ParameterRecord::ThirdValue;
}

// Unpacks image k into the records, then mends the two values older drives left out of range.
void UnpackImage(ProjectData& project, int k)
{
    ParameterImage& image = project.ParameterImage[k - 1];
    const auto member = ValueOfSource(k);
    for (int g = 0; g < kGroupCount; ++g)
        for (int s = 0; s < kSlotsPerGroup; ++s)
            project.ParameterTable[g][s].*member = UnpackParameterValue(image.At(g, s));
    // A mend changes both the record and the packed image, so the two agree and a later write
    // keeps the mended value.
    auto mend = [&](int g, int s, bool wrong, std::int32_t value) {
        if (!wrong) return;
        project.ParameterTable[g][s].*member = value;
        image.At(g, s) = PackParameterValue(value);
    };
    // Example: if slot 3-11 unpacks to 250, it becomes 50; if slot 5-10 unpacks to 0, it becomes
    // 1000.
    mend(3, 11, project.ParameterTable[3][11].*member > 200, 50);
    mend(5, 10, project.ParameterTable[5][10].*member == 0, 1000);
}

void ReadTexts(StreamReader& in, std::span<std::string> fields, std::size_t cap)
{
    // One line per field, so the field count sets how many lines are consumed: 255 station lines,
    // or 3 source names.
    for (auto& f : fields) AssignText(f, in.Line(cap), cap);
}

void ReadPrintTitles(StreamReader& in, ProjectData& project)
{
    for (std::size_t i = 0; i < project.PrintTitles.size(); ++i)
        AssignText(project.PrintTitles[i], in.Line(kPrintTitleLengths[i]), kPrintTitleLengths[i]);
}

// A file decides CommentLineCount and DisplayLineKind; keep them consistent (exactly that many
// comment lines among the first 40 + count display lines, none after) so the editor's line
// arithmetic stays inside its arrays. A consistent file is left as it is.
void RepairDisplayLines(LadderProgram& ladder)
{
    // The clamp comes first, so a count read as negative or too large bounds the loop below.
    // Example: count 2 with every kind 0 keeps the first kProgramLines entries as program lines,
    // turns the next two into comment lines and sets the rest to 0. Three leading 1s with count 2
    // keep two comments, and the third 1 becomes a program line.
    ladder.CommentLineCount = std::clamp(ladder.CommentLineCount, 0, kMaxCommentLines);
    int comments = 0, programs = 0;
    for (auto& kind : ladder.DisplayLineKind) {
        if (programs == kProgramLines && comments == ladder.CommentLineCount) {
            kind = 0;
        } else if (kind == 1 && comments < ladder.CommentLineCount) {
            ++comments;
        } else if (programs < kProgramLines) {
            kind = 0;
            ++programs;
        } else {
            kind = 1;
            ++comments;
        }
    }
}

void ReadLadder(StreamReader& in, ProjectData& project)
{
    LadderProgram& lp = project.Ladder;
    // The field order must stay the same as in WriteLadder. The 14 header bytes have already been
    // consumed by ParseHeader.
    project.HorsepowerCode = in.Number(4);
    lp.CommentLineCount = in.Number(3);
    for (int p = 0; p < kCellPositions; ++p) {
        lp.cells[p] = in.Byte();
        lp.flags[p] = in.Byte();
    }
    in.Bytes(lp.DisplayLineKind.data(), lp.DisplayLineKind.size());
    // Repaired right after reading, before any later step or the editor can index by these kinds.
    RepairDisplayLines(lp);
    // Entry by entry, the kinds in the table's order (T, C, G, H, F): the file's order.
    for (int n = 1; n <= kFunctionBlockEntryCount; ++n)
        for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds) {
            // Only entries 1..kFunctionBlockEntryCount are read; entry 0 of each table is not
            // touched.
            FunctionBlockEntry& e = (lp.*kind.table)[n];
            e.tag = in.Byte();
            in.Bytes(e.d.data(), kFunctionBlockDataBytes);
        }
    for (auto& label : lp.Symbols.label) SetFixedText(label, in.Line(kSymbolTextLength));
    for (auto& comment : lp.LineComments)
        for (auto& text : comment.text) SetFixedText(text, in.Line(kCommentTextLength));
    ReadPrintTitles(in, project);
}

// Row counts are clamped to what the view can list.
int ClampRowCount(int count) { return std::clamp(count, 0, kViewRowSlots); }

void ReadParameters(StreamReader& in, const Header& h, ProjectData& project)
{
    project.HorsepowerCode = in.Number(4);
    int count = in.Number(3);
    // Inserted rows are marked shown, so the stored count grows by the number of inserts. For
    // example, a 1.10 count of 155 becomes 160. The sum is then clamped to 0..160.
    count += ReadRowList(in, h.Version, true, project.ParameterRowList[0]);
    RepairRowList(project.ParameterRowList[0]);
    project.ParameterRowCount = ClampRowCount(count);
    ReadImage(in, project.ParameterImage[0]);
    UnpackImage(project, 1);
    ReadTexts(in, project.StationDescriptions, kStationDescriptionLength);
    ReadPrintTitles(in, project);
    SyncHorsepowerDefault(project);
}

void ReadComparison(StreamReader& in, const Header& h, ProjectData& project)
{
    // Unlike a parameter file, the inserts here are not shown and are not added to the count.
    project.ParameterRowCount = ClampRowCount(in.Number(3));
    project.CompareKind = in.Byte();
    for (auto& present : project.CompareSourcePresent) present = in.Byte() != 0;
    // Only the names are stored; CompareSourceDirectories is not read here and not written by
    // WriteComparison.
    ReadTexts(in, project.CompareSourceNames, kFileNameLength);
    ReadRowList(in, h.Version, false, project.ParameterRowList[0]);
    RepairRowList(project.ParameterRowList[0]);
    // All three images follow the single row list, and each is unpacked into its own value:
    // Setting, SecondValue and ThirdValue.
    for (int k = 1; k <= 3; ++k) {
        ReadImage(in, project.ParameterImage[k - 1]);
        UnpackImage(project, k);
    }
    ReadPrintTitles(in, project);
    SyncHorsepowerDefault(project);
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::uint8_t buf[16384];
    // The largest project file is a few tens of kilobytes; past this the input is no project
    // (a device or a pipe that never ends) and reading it would only exhaust memory.
    constexpr std::size_t kMaxProjectFileBytes = 4u << 20;
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // bytes is appended to, not cleared. The limit is tested after each chunk, so the vector
        // can grow at most one buffer past it before the read is refused.
        bytes.insert(bytes.end(), buf, buf + n);
        if (bytes.size() > kMaxProjectFileBytes) {
            std::fclose(f);
            return false;
        }
    }
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// ---- writing -------------------------------------------------------------------------------

class StreamWriter {
public:
    explicit StreamWriter(std::string& out) : out_(out) {}

    // Every 10 that is written, binary or text, gets a 13 before it, and reading drops that 13
    // again. Example: Line("AB") appends 65 66 13 13 10, which LogicalBytes turns back into 65 66
    // 10.
    void Byte(std::uint8_t b)
    {
        if (b == '\n') out_.push_back('\r');
        out_.push_back(static_cast<char>(b));
    }
    void Bytes(const std::uint8_t* p, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) Byte(p[i]);
    }
    void Text(std::string_view s)
    {
        for (char c : s) Byte(static_cast<std::uint8_t>(c));
    }
    // Bytes that would break the line structure on reading are written as blanks.
    void Line(std::string_view s)
    {
        for (char c : s) Byte((c == '\n' || c == '\r' || c == 26) ? ' ' : static_cast<std::uint8_t>(c));
        Byte('\r');
        Byte('\n');
    }
    // A field of exactly width digits even for a value that does not fit.
    void Number(int value, int width)
    {
        int max = 1;
        for (int i = 0; i < width; ++i) max *= 10;
        char text[16];
        // Clamped so that the field keeps its width on disk. With width 3, the value 1234 is
        // written as "999" and -5 as "000".
        std::snprintf(text, sizeof text, "%0*d", width, std::clamp(value, 0, max - 1));
        Text(text);
    }

private:
    std::string& out_;
};

void WriteImage(StreamWriter& out, const ParameterImage& image)
{
    for (const auto& group : image.Entries)
        for (const auto& entry : group) out.Bytes(entry.data(), 3);
}

void WriteRowList(StreamWriter& out, const ParameterRowArray& list)
{
    // The list is always written in the current 180-entry layout, as the 1.70 header that goes
    // with it expects.
    for (const ParameterRow& r : list) {
        out.Byte(r.Shown);
        out.Byte(r.GroupTag);
        out.Byte(r.IndexTag);
    }
}

void WritePrintTitles(StreamWriter& out, const ProjectData& project)
{
    for (std::size_t i = 0; i < project.PrintTitles.size(); ++i)
        out.Line(std::string_view(project.PrintTitles[i]).substr(0, kPrintTitleLengths[i]));
}

std::string_view FixedText(const char* buffer, std::size_t size)
{
    // The text runs up to the first 0 within size, so a buffer without a terminator still stops at
    // size.
    return std::string_view(buffer, strnlen(buffer, size));
}

void WriteLadder(StreamWriter& out, const ProjectData& project)
{
    const LadderProgram& lp = project.Ladder;
    // Written in the same order that ReadLadder reads, with the header first because ParseHeader
    // consumes it before ReadLadder runs.
    out.Text(kLadderHeader);
    out.Number(project.HorsepowerCode, 4);
    out.Number(lp.CommentLineCount, 3);
    for (int p = 0; p < kCellPositions; ++p) {
        out.Byte(lp.cells[p]);
        out.Byte(lp.flags[p]);
    }
    out.Bytes(lp.DisplayLineKind.data(), lp.DisplayLineKind.size());
    for (int n = 1; n <= kFunctionBlockEntryCount; ++n)
        for (const FunctionBlockKindInfo& kind : kFunctionBlockKinds) {
            const FunctionBlockEntry& e = (lp.*kind.table)[n];
            out.Byte(e.tag);
            out.Bytes(e.d.data(), kFunctionBlockDataBytes);
        }
    for (const auto& label : lp.Symbols.label) out.Line(FixedText(label, kSymbolTextLength));
    for (const auto& comment : lp.LineComments)
        for (const auto& text : comment.text) out.Line(FixedText(text, kCommentTextLength));
    WritePrintTitles(out, project);
}

void PackImages(ProjectData& project)
{
    // All three images are refreshed from the records, so values edited in the table reach the
    // file. The sign is not packed.
    for (int k = 1; k <= 3; ++k) {
        const auto member = ValueOfSource(k);
        for (int g = 0; g < kGroupCount; ++g)
            for (int s = 0; s < kSlotsPerGroup; ++s)
                project.ParameterImage[k - 1].At(g, s) = PackParameterValue(project.ParameterTable[g][s].*member);
    }
}

void WriteParameters(StreamWriter& out, const ProjectData& project)
{
    out.Text(kParameterHeader);
    out.Number(project.HorsepowerCode, 4);
    out.Number(project.ParameterRowCount, 3);
    WriteRowList(out, project.ParameterRowList[0]);
    WriteImage(out, project.ParameterImage[0]);
    // One line per slot, including the unused entry 0, so exactly 255 lines follow the image.
    for (const auto& d : project.StationDescriptions)
        out.Line(std::string_view(d).substr(0, kStationDescriptionLength));
    WritePrintTitles(out, project);
}

void WriteComparison(StreamWriter& out, const ProjectData& project)
{
    out.Text(kComparisonHeader);
    out.Number(project.ParameterRowCount, 3);
    out.Byte(static_cast<std::uint8_t>(project.CompareKind));
    for (bool present : project.CompareSourcePresent) out.Byte(present ? 1 : 0);
    for (const auto& name : project.CompareSourceNames) out.Line(std::string_view(name).substr(0, kFileNameLength));
    WriteRowList(out, project.ParameterRowList[0]);
    for (const auto& image : project.ParameterImage) WriteImage(out, image);
    WritePrintTitles(out, project);
}

std::string SystemError(const char* what)
{
    // Must run before any other call can change errno. FollowLinks sets errno itself when it
    // fails.
    return std::string(what) + ": " + std::strerror(errno);
}

// The file a path names after its symbolic links; a link to a file not made yet names that file.
bool FollowLinks(std::filesystem::path path, std::filesystem::path& file)
{
    // At most 40 hops; a loop of links ends with ELOOP.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        // A path whose status cannot be read counts as no link, so a missing final target is
        // returned as the file to create.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
            file = path;
            return true;
        }
        const std::filesystem::path to = std::filesystem::read_symlink(path, ec);
        if (ec) {
            errno = ec.value();
            return false;
        }
        // A relative target is resolved against the link's own directory. Example: /p/a.plc
        // pointing to "b.plc" gives /p/b.plc.
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    errno = ELOOP;
    return false;
}

} // namespace

// Entries that do not name a table slot are cleared, shown flags are 0 or 1 and nothing past the
// view's 160 slots is shown. Refusing such files would lose the rest of their data; the views and
// the comparison only ever see table slots this way.
void RepairRowList(ParameterRowArray& list)
{
    for (int i = 0; i < kRowListCapacity; ++i) {
        ParameterRow& r = list[i];
        if (!IsValidSlot(r.Group(), r.Index())) {
            // An entry that names no slot is reset to all zero.
            r = ParameterRow{};
            continue;
        }
        r.Shown = (r.Shown != 0 && i < kViewRowSlots) ? 1 : 0;
    }
}

ReadOutcome ReadProjectBytes(std::span<const std::uint8_t> disk, ProjectData& project, RunState& run)
{
    const std::string data = LogicalBytes(disk);
    StreamReader in(data);
    const Header h = ParseHeader(in);
    ReadOutcome out;
    const std::string_view text(h.Text, kHeaderLength);
    out.Header.assign(text);
    // Returning here leaves the project untouched; nothing is changed until the header is
    // accepted.
    if (!RecognisedHeader(text)) {
        out.Status = ReadStatus::NotRecognised;
        return out;
    }
    if (text == kLadderHeader) {
        project.LadderPage = true;
        project.CompareDocument = false;
    } else if (text.substr(1, 5) == "ZUTH ") {
        if (text[0] == 'V') {
            project.LadderPage = false;
            project.CompareDocument = false;
        } else if (text[0] == 'M') {
            project.LadderPage = false;
            project.CompareDocument = true;
        }
    }
    out.Status = ReadStatus::Ok;
    // LadderPage is tested before CompareDocument, so a ladder file is never treated as a
    // comparison.
    out.Kind = project.LadderPage        ? ProjectFileKind::Ladder
               : project.CompareDocument ? ProjectFileKind::Comparison
                                         : ProjectFileKind::Parameter;
    // If the version digits could not be read, VersionNumber stays 170, so no notice is shown.
    out.OldVersionNotice = out.Kind == ProjectFileKind::Parameter && h.VersionNumber < 170;
    out.RowListUpgraded = out.Kind != ProjectFileKind::Ladder && h.Version != RowListVersion::AsStored;
    project.TablesLoaded = true;
    LoadParameterCatalogue(project);
    switch (out.Kind) {
    case ProjectFileKind::Ladder: ReadLadder(in, project); break;
    case ProjectFileKind::Parameter: ReadParameters(in, h, project); break;
    case ProjectFileKind::Comparison: ReadComparison(in, h, project); break;
    }
    run.OnlineEdit = false;
    // This overwrites any earlier modified state: the project is marked changed only when the
    // old-version notice is due.
    project.ProjectModified = out.OldVersionNotice;
    return out;
}

ReadOutcome ReadProject(const std::filesystem::path& path, ProjectData& project, RunState& run)
{
    std::vector<std::uint8_t> bytes;
    // A default ReadOutcome carries Status OpenFailed.
    if (!ReadWholeFile(path, bytes)) return ReadOutcome{};
    ReadOutcome out = ReadProjectBytes(bytes, project, run);
    if (out.Status != ReadStatus::Ok) return out;
    // The project takes the file's name only after a successful read.
    TakeNameOfReadFile(project, path);
    return out;
}

ReadStatus ProbeProjectFile(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return ReadStatus::OpenFailed;
    const std::string data = LogicalBytes(bytes);
    StreamReader in(data);
    const Header h = ParseHeader(in);
    return RecognisedHeader(std::string_view(h.Text, kHeaderLength)) ? ReadStatus::Ok
                                                                      : ReadStatus::NotRecognised;
}

bool ReadCompareSourceBytes(std::span<const std::uint8_t> disk, int k, ProjectData& project)
{
    if (k < 1 || k > 3) return false;
    const std::string data = LogicalBytes(disk);
    StreamReader in(data);
    const Header h = ParseHeader(in);
    // The header is parsed only to find the row-list layout and is never checked. Once k is in
    // range, any bytes are accepted, and short data reads as 0xFF bytes.
    in.Skip(4 + 3);  // model code and row count
    // Inserted rows are shown here, unlike in a comparison file's own list.
    ReadRowList(in, h.Version, true, project.ParameterRowList[k - 1]);
    RepairRowList(project.ParameterRowList[k - 1]);
    ReadImage(in, project.ParameterImage[k - 1]);
    UnpackImage(project, k);
    return true;
}

bool ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes)
{
    // Cleared because ReadWholeFile appends to the vector.
    bytes.clear();
    return ReadWholeFile(path, bytes);
}

bool ReadCompareSource(const std::filesystem::path& path, int k, ProjectData& project)
{
    std::vector<std::uint8_t> bytes;
    if (k < 1 || k > 3 || !ReadWholeFile(path, bytes)) return false;
    return ReadCompareSourceBytes(bytes, k, project);
}

std::string EncodeProject(ProjectData& project)
{
    std::string bytes;
    // LadderPage decides the kind before CompareDocument. The project is taken non-const because
    // PackImages rewrites its images.
    bytes.reserve(48 * 1024);
    StreamWriter out(bytes);
    if (project.LadderPage) {
        WriteLadder(out, project);
    } else {
        PackImages(project);
        if (project.CompareDocument) WriteComparison(out, project);
        else WriteParameters(out, project);
    }
    return bytes;
}

WriteOutcome WriteProject(const std::filesystem::path& linkOrFile, ProjectData& project)
{
    std::filesystem::path target;
    // The resolved target is the file that gets replaced, so the link itself is left in place.
    if (!FollowLinks(linkOrFile, target)) return {false, SystemError("cannot follow the link")};
    const std::string path = target.string();
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // No write bit at all is the user's own protection, kept even where the rights would allow
    // the rename.
    if (exists && S_ISREG(st.st_mode) && ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
        return {false, "the file is read-only"};

    const SafeFileOutcome saved = ReplaceFile(path, EncodeProject(project));
    if (!saved.Ok) return {false, saved.Error};
    // Cleared only after ReplaceFile reports success.
    project.ProjectModified = false;
    return {true, {}};
}

} // namespace fv
