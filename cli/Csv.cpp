// Field trimming and quoting of the CSV listings.
#include "cli/Csv.h"

namespace fv::cli {

namespace {
constexpr std::string_view kBlanks = " \t";
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  // Text of blanks only, or empty text, trims to empty here.
  if (first == std::string_view::npos) return {};
  return TrimTrailingBlanks(text.substr(first));
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(kBlanks);
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string CsvField(std::string_view text) {
  const std::string_view field = TrimBlanks(text);
  // Outer blanks are gone before this test, so " a b " is written as a b unquoted; only a comma,
  // quote, CR or LF forces quotes.
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string quoted = "\"";
  for (char c : field) {
    // Each quote is doubled inside the quotes: say "x" becomes "say ""x""".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void WriteCsvLine(std::ostream& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view f : fields) {
    // Commas go between fields only, never after the last one.
    if (!first) out << ',';
    out << CsvField(f);
    first = false;
  }
  out << '\n';
}

}  // namespace fv::cli
