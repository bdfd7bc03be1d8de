// The user manual is whole: every command of the menus and toolbars, every dialog template and
// every message the program shows has its entry (an anchor of the built HTML), every picture a
// page shows exists and every kept picture is shown, every link of every page leads to a page and
// an anchor that exist, and every fvcli command of the reference has its example.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandIds.h"
#include "app/TextTable.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = FV_SOURCE_DIR;
const fs::path kManual = fs::path(FV_BIN_DIR) / "manual";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Unescape(std::string s) {
  for (const auto& [entity, ch] : std::vector<std::pair<std::string, std::string>>{
           {"&quot;", "\""}, {"&gt;", ">"}, {"&lt;", "<"}, {"&#39;", "'"}, {"&amp;", "&"}})
    for (size_t p = s.find(entity); p != std::string::npos; p = s.find(entity, p + ch.size())) s.replace(p, entity.size(), ch);
  return s;
}

std::string StripTags(const std::string& html) {
  return Unescape(std::regex_replace(html, std::regex("<[^>]*>"), ""));
}

// The built pages by file name.
std::map<std::string, std::string> Pages() {
  std::map<std::string, std::string> pages;
  if (!fs::is_directory(kManual)) return pages;
  for (const auto& e : fs::directory_iterator(kManual))
    if (e.path().extension() == ".html") pages[e.path().filename().string()] = ReadAll(e.path());
  return pages;
}

std::set<std::string> Ids(const std::string& html) {
  std::set<std::string> ids;
  static const std::regex id("\\bid=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
    ids.insert((*it)[1]);
  return ids;
}

const std::string& All() {
  static const std::string all = ReadAll(kManual / "all.html");
  return all;
}

bool HasAnchor(const std::string& id) { return Ids(All()).count(id) != 0; }

// The ids of the menu resources' items and numbered popups.
std::vector<int> MenuIds(const fs::path& file) {
  std::vector<int> ids;
  std::istringstream in(ReadAll(file));
  std::string line;
  static const std::regex item("^\\s*(ITEM|POPUP)\\s+(\\d+)\\s");
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_search(line, m, item) && std::stoi(m[2]) != 0) ids.push_back(std::stoi(m[2]));
  return ids;
}

TEST(Manual, IsBuiltWithItsPages) {
  const auto pages = Pages();
  ASSERT_TRUE(pages.count("index.html")) << kManual;
  ASSERT_TRUE(pages.count("all.html"));
  EXPECT_GE(pages.size(), 12u);  // the contents, the single page and the chapters
}

// Every Markdown file of docs/manual is a chapter NN-name.md (or the contents page) and has its
// page: a file named otherwise would be left out of the manual without a word.
TEST(Manual, EveryMarkdownFileIsAChapter) {
  const auto pages = Pages();
  static const std::regex chapter("^\\d\\d-(.+)\\.md$");
  for (const auto& e : fs::directory_iterator(kSource / "docs/manual")) {
    const std::string file = e.path().filename().string();
    if (e.path().extension() != ".md" || file == "contents.md") continue;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(file, m, chapter)) << file << " is no chapter: name it NN-name.md";
    EXPECT_TRUE(pages.count(m[1].str() + ".html")) << file << " has no page";
  }
}

// Every command the program routes and every item of the menus has its entry "cmd-<id>".
TEST(Manual, EveryCommandHasItsEntry) {
  std::set<int> ids(fv::app::kAllCommands.begin(), fv::app::kAllCommands.end());
  for (const char* menu : {"menu_1000.txt", "menu_2000.txt"}) {
    const std::vector<int> items = MenuIds(kSource / "resources/fvtexts/menus" / menu);
    EXPECT_FALSE(items.empty()) << menu;
    ids.insert(items.begin(), items.end());
  }
  EXPECT_GE(ids.size(), 64u);
  for (int id : ids) EXPECT_TRUE(HasAnchor("cmd-" + std::to_string(id))) << "no entry for command " << id;
  EXPECT_TRUE(HasAnchor("cmd-export-pdf"));
}

// Every dialog template of the resource library has its entry "dlg-<n>".
TEST(Manual, EveryDialogHasItsEntry) {
  int count = 0;
  static const std::regex name("^dialog_0*(\\d+)\\.ui$");
  for (const auto& e : fs::directory_iterator(kSource / "resources/fvtexts/dialogs")) {
    std::smatch m;
    const std::string file = e.path().filename().string();
    if (!std::regex_match(file, m, name)) continue;
    ++count;
    EXPECT_TRUE(HasAnchor("dlg-" + m[1].str())) << "no entry for dialog " << file;
  }
  EXPECT_GE(count, 40);
}

// The string table's texts, each either a message the program shows (with its entry), a text
// that is no message (a label, caption, name or progress line), or one the program never shows.
// A new text fails here until it is put in its place, so a new message gets its entry.
const std::set<int> kMessages = {
    1002, 1004, 1010, 1013, 1015, 1020, 1022, 1033, 1052, 1053, 1054, 1055, 2011,
    3002, 3003, 3004, 3005, 3006, 3009, 3010, 3012, 3016, 3021, 3101, 3102, 3103, 3104, 3105, 3106, 3107, 3108, 3109,
    3120, 3121, 3122, 3123, 3124, 3125, 3127, 3128, 3129, 3132,
    5001, 5002, 5003, 5004, 5048, 5049, 5050, 5053, 5054,
    6001, 6005, 6006, 6008, 6009, 6011, 6012, 6014, 6015, 6016, 6017, 6019, 6020, 6021, 6022, 6023,
};
const std::set<int> kNeverShown = {1008, 1017, 1021, 6002, 6003, 6004, 6013, 6018};
bool IsNoMessage(int id) {
  const std::vector<std::pair<int, int>> ranges = {
      {1001, 1001}, {1003, 1003}, {1005, 1007}, {1009, 1009}, {1011, 1012}, {1014, 1014}, {1016, 1016},
      {1018, 1018}, {1023, 1032}, {1034, 1035}, {1039, 1051},  // status texts, captions, file types
      {1101, 1121},                                             // names of undo steps
      {2001, 2010}, {2014, 2017},                               // progress lines
      {3001, 3001}, {3011, 3011}, {3017, 3020},                 // captions, RUN/STOP, FWD/REV
      {3126, 3126}, {3131, 3131},                               // a port's detail line, "(no device)"
      {4001, 4052},                                             // models and their rated data
      {5005, 5047}, {5051, 5052},                               // modes and labels of the dialogs
      {6007, 6007}, {6010, 6010}, {6024, 6024},                 // captions
      {7001, 7058},                                             // print labels
      {8001, 8162},                                             // web address, parameter table
      {9001, 9001},                                             // the I/O strip
  };
  return std::any_of(ranges.begin(), ranges.end(), [id](auto r) { return id >= r.first && id <= r.second; });
}

TEST(Manual, EveryMessageOfTheStringTableHasItsEntry) {
  const fv::TextTable texts = fv::TextTable::Parse(ReadAll(kSource / "resources/fvtexts/strings/strings.txt"));
  ASSERT_FALSE(texts.Empty());
  for (int id : texts.Ids()) {
    const int places = int(kMessages.count(id)) + int(kNeverShown.count(id)) + int(IsNoMessage(id));
    EXPECT_EQ(places, 1) << "string " << id << " \"" << texts.Text(id)
                         << "\": a message (needs an entry msg-" << id << "), no message, or never shown?";
  }
  for (int id : kMessages) {
    EXPECT_TRUE(texts.Has(id)) << id;
    EXPECT_TRUE(HasAnchor("msg-" + std::to_string(id))) << "no entry for message " << id << " \"" << texts.Text(id) << "\"";
  }
  // An entry that is a heading of its own starts with the message's text (up to a placeholder).
  static const std::regex heading("<h[1-6] id=\"msg-(\\d+)\">(.*?)</h[1-6]>");
  int checked = 0;
  for (auto it = std::sregex_iterator(All().begin(), All().end(), heading); it != std::sregex_iterator(); ++it) {
    const int id = std::stoi((*it)[1]);
    std::string text = texts.Text(id);
    text = text.substr(0, std::min({text.find('%'), text.find('\n'), size_t{12}}));
    EXPECT_NE(StripTags((*it)[2]).find(text), std::string::npos) << "entry msg-" << id << " does not show \"" << text << "\"";
    ++checked;
  }
  EXPECT_GE(checked, 30);
}

// Messages whose text is the program's own, not the string table's: the text is still in its
// source, and it has its entry.
TEST(Manual, EveryMessageOfTheProgramsOwnHasItsEntry) {
  struct Own {
    const char* anchor;
    const char* text;
    const char* source;
  };
  const Own own[] = {
      {"msg-not-saved", "The file was NOT saved", "project/ui/FileCommands.cpp"},
      {"msg-no-station-in-entry", "No station in this entry.", "monitor/ui/MonitorSELDialog.cpp"},
      {"msg-thread-open-fail", "Thread is open fail", "link/CommPg.h"},
  };
  for (const Own& o : own) {
    EXPECT_NE(ReadAll(kSource / o.source).find(o.text), std::string::npos) << o.source << " no longer says " << o.text;
    EXPECT_TRUE(HasAnchor(o.anchor)) << o.anchor;
  }
}

// Every picture a page shows exists beside it, and every picture kept for the manual is shown.
TEST(Manual, PicturesExistAndAreShown) {
  std::set<std::string> shown;
  static const std::regex src("\\bsrc=\"([^\"]+)\"");
  for (const auto& [page, html] : Pages())
    for (auto it = std::sregex_iterator(html.begin(), html.end(), src); it != std::sregex_iterator(); ++it) {
      const std::string path = (*it)[1];
      EXPECT_TRUE(fs::is_regular_file(kManual / path)) << page << " shows " << path << ", which is not there";
      shown.insert(fs::path(path).filename().string());
    }
  EXPECT_GE(shown.size(), 25u);
  for (const auto& e : fs::directory_iterator(kSource / "docs/manual/images"))
    EXPECT_TRUE(shown.count(e.path().filename().string())) << e.path().filename() << " is kept but no page shows it";
}

// Every link of every page leads somewhere: an anchor of the same page, or a page of the manual
// and an anchor there. Ids are unique on every page.
TEST(Manual, LinksAndAnchorsResolve) {
  const auto pages = Pages();
  std::map<std::string, std::set<std::string>> ids;
  for (const auto& [page, html] : pages) {
    ids[page] = Ids(html);
    static const std::regex id("\\bid=\"([^\"]+)\"");
    std::map<std::string, int> count;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), id); it != std::sregex_iterator(); ++it)
      ++count[(*it)[1]];
    for (const auto& [name, n] : count) EXPECT_EQ(n, 1) << page << ": id " << name << " is used " << n << " times";
  }
  int links = 0;
  static const std::regex href("\\bhref=\"([^\"]*)\"");
  for (const auto& [page, html] : pages)
    for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1];
      if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0 || target.rfind("mailto:", 0) == 0)
        continue;
      ++links;
      const auto hash = target.find('#');
      const std::string file = hash == std::string::npos ? target : target.substr(0, hash);
      const std::string anchor = hash == std::string::npos ? "" : target.substr(hash + 1);
      const std::string to = file.empty() ? page : file;
      if (!pages.count(to)) {
        EXPECT_TRUE(fs::exists(kManual / to)) << page << " links to " << target << ", which is not there";
        continue;
      }
      if (!anchor.empty()) {
        EXPECT_TRUE(ids[to].count(anchor)) << page << " links to " << target << ", which has no such anchor";
      }
    }
  EXPECT_GE(links, 300);
}

// Every command of fvcli's reference (written from its help) has its example, as fvdrive has.
TEST(Manual, EveryCommandLineCommandHasAnExample) {
  static const std::regex reference("id=\"cli-fvcli-([a-z-]+)\"");
  std::set<std::string> commands;
  for (auto it = std::sregex_iterator(All().begin(), All().end(), reference); it != std::sregex_iterator(); ++it) {
    const std::string c = (*it)[1];
    if (c != "common" && c != "exit-status" && c != "environment") commands.insert(c);
  }
  EXPECT_GE(commands.size(), 14u) << "the fvcli reference is missing from the manual";
  for (const auto& c : commands) EXPECT_TRUE(HasAnchor("ex-fvcli-" + c)) << "no example for fvcli " << c;
  EXPECT_TRUE(HasAnchor("cli-fvdrive"));
  EXPECT_TRUE(HasAnchor("ex-fvdrive"));
}

}  // namespace
