// Parsing of the string table source: quoted texts with escapes, comment and blank lines.
#include "app/TextTable.h"

#include <cstdlib>
#include <utility>

namespace fv {

// Reads up to the first unescaped quote, so for `"a\"b" x` from pos 0 the result is a"b and the
// rest is ignored. A backslash that is the last character is copied as itself, and the text then
// fails to close.
std::optional<std::string> ReadQuotedText(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || text[pos] != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = pos + 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') return out;
    if (c == '\\' && i + 1 < text.size()) {
      char e = text[++i];
      out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

// A line feed at the very end adds no empty last line, while "a\n\nb" gives "a", "", "b". Empty
// data gives no lines.
std::vector<std::string> SplitSourceLines(std::string_view data) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string_view::npos) end = data.size();
    std::string line(data.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool IsSkippableSourceLine(std::string_view line) {
  std::size_t p = line.find_first_not_of(" \t");
  return p == std::string_view::npos || line[p] == '#';
}

// For `12<TAB>"Hi\n"` the id is 12 and the text is Hi followed by a line feed. atoi gives 0 for a
// non-numeric id, and the id > 0 check then drops the line.
TextTable TextTable::Parse(std::string_view source) {
  TextTable table;
  for (const std::string& line : SplitSourceLines(source)) {
    if (IsSkippableSourceLine(line)) continue;
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    int id = std::atoi(line.substr(0, tab).c_str());
    auto text = ReadQuotedText(line, tab + 1);
    if (id > 0 && text) table.texts_[id] = std::move(*text);
  }
  return table;
}

const std::string* TextTable::Find(int id) const {
  auto it = texts_.find(id);
  return it == texts_.end() ? nullptr : &it->second;
}

std::string TextTable::Text(int id) const {
  const std::string* text = Find(id);
  return text ? *text : std::string();
}

// The ids come out ascending because the map keeps its keys ordered.
std::vector<int> TextTable::Ids() const {
  std::vector<int> ids;
  ids.reserve(texts_.size());
  for (const auto& entry : texts_) ids.push_back(entry.first);
  return ids;
}

}  // namespace fv
