// The resource library's string table in its text form (lines <id><TAB>"<text>") parsed into
// texts by number. Shared by the desktop program's binding and the command-line tool.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fv {

// Reads `"..."` starting at text[pos] (the opening quote); \n \t \\ \" are the escapes, any other
// backslash pair stands for its second character. Nothing when the quotes do not close.
std::optional<std::string> ReadQuotedText(std::string_view text, std::size_t pos);

// The lines of a resource source; a line feed ends a line and a carriage return before it is
// dropped.
std::vector<std::string> SplitSourceLines(std::string_view data);

// Empty lines and lines whose first non-blank is '#' carry nothing.
bool IsSkippableSourceLine(std::string_view line);

class TextTable {
 public:
  TextTable() = default;
  // Lines that do not hold a positive id, a tab and a closed quoted text are ignored; a later
  // line with the same id replaces the earlier one.
  static TextTable Parse(std::string_view source);

  bool Empty() const { return texts_.empty(); }
  bool Has(int id) const { return texts_.count(id) != 0; }
  // Null when the id is missing.
  const std::string* Find(int id) const;
  // The whole text, empty when the id is missing.
  std::string Text(int id) const;
  std::vector<int> Ids() const;  // ascending

 private:
  std::map<int, std::string> texts_;
};

}  // namespace fv
