// CSV output of fvcli: comma-separated, LF line ends, fields trimmed and quoted only when needed.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace fv::cli {

// Leading and trailing blanks (spaces and tabs) removed.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);

// The field trimmed, then quoted with doubled quotes when it holds a comma, a quote or a line
// break.
std::string CsvField(std::string_view text);

void WriteCsvLine(std::ostream& out, std::initializer_list<std::string_view> fields);

}  // namespace fv::cli
