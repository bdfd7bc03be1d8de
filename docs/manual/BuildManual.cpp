// fvmanual: the user manual's HTML from its Markdown chapters, converted by cmark.
//
//   fvmanual --source DIR [--include-dir DIR] [--cmark PATH] [--version TEXT] -o OUTDIR
//
// Chapters are the files NN-name.md of the source folder, in the order of their numbers; each
// becomes name.html. index.html holds contents.md and the table of contents, all.html every
// chapter on one page (for the browser's search). A line "{{include FILE}}" takes FILE from the
// include folder (the command-line reference written from the programs' --help). A heading may
// end in "{#id}" or "{#id #other}": its anchors, which links name as "#id" whatever chapter they
// are in; a heading without one gets an id made from its text. Links to an id of another chapter
// are pointed at that chapter's page; a link to no known id is reported (the docs test fails
// on it), the build goes on.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Heading {
  int level = 0;
  std::string html;               // inner HTML without the anchor marks
  std::vector<std::string> ids;  // first one is the heading's own id
};

struct Chapter {
  std::string page;  // name.html
  std::string body;  // HTML with ids in place
  std::string title;
  std::string id;
  std::vector<Heading> headings;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "fvmanual: cannot read " << path << "\n";
    std::exit(1);
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteIfChanged(const fs::path& path, const std::string& text) {
  std::error_code ec;
  if (fs::exists(path, ec) && ReadAll(path) == text) return;  // an unchanged page keeps its time
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary);
    out << text;
    if (!out.flush()) {
      std::cerr << "fvmanual: cannot write " << temporary << "\n";
      std::exit(1);
    }
  }
  fs::rename(temporary, path);
}

std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// Markdown to HTML through cmark; without cmark the text is shown as it is.
std::string Convert(const std::string& cmark, const std::string& markdown) {
  if (cmark.empty()) return "<pre>" + Escape(markdown) + "</pre>\n";
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string program = cmark, to = "--to", html = "html";
  char* argv[] = {program.data(), to.data(), html.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, cmark.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    std::cerr << "fvmanual: cannot run " << cmark << "\n";
    std::exit(1);
  }
  // The chapters are small: write all, then read all (cmark reads its whole input first).
  size_t written = 0;
  while (written < markdown.size()) {
    const ssize_t n = write(in[1], markdown.data() + written, markdown.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(in[1]);
  std::string result;
  char buf[65536];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "fvmanual: cmark failed\n";
    std::exit(1);
  }
  return result;
}

std::string StripTags(const std::string& html) {
  std::string out;
  bool tag = false;
  for (char c : html) {
    if (c == '<') tag = true;
    else if (c == '>') tag = false;
    else if (!tag) out += c;
  }
  for (const auto& [entity, ch] : std::vector<std::pair<std::string, std::string>>{
           {"&gt;", ">"}, {"&lt;", "<"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
    for (size_t p = out.find(entity); p != std::string::npos; p = out.find(entity, p + ch.size()))
      out.replace(p, entity.size(), ch);
  }
  return out;
}

std::string Slug(const std::string& text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) out += static_cast<char>(std::tolower(u));
    else if (!out.empty() && out.back() != '-') out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out.empty() ? "section" : out;
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// "{{include NAME}}" lines replaced by the file NAME of the include folder.
std::string Includes(const std::string& markdown, const fs::path& includeDir) {
  std::istringstream in(markdown);
  std::string line, out;
  while (std::getline(in, line)) {
    const std::string t = Trim(line);
    if (t.rfind("{{include ", 0) == 0 && t.size() > 12 && t.substr(t.size() - 2) == "}}") {
      const std::string name = Trim(t.substr(10, t.size() - 12));
      std::error_code ec;
      if (includeDir.empty() || !fs::exists(includeDir / name, ec)) {
        // A build without that program (no GUI, say) has no help text to show.
        std::cerr << "fvmanual: " << name << " was not built; its reference is left out\n";
        out += "*This reference is written from the program's help text; this build has none.*\n";
        continue;
      }
      out += ReadAll(includeDir / name);
      if (!out.empty() && out.back() != '\n') out += '\n';
      continue;
    }
    out += line + "\n";
  }
  return out;
}

// Gives every heading its ids: "{#a #b}" at its end, else one made from its text (unique across
// the manual, since all.html holds every chapter).
void Anchor(Chapter& c, std::set<std::string>& used, std::map<std::string, std::string>& pageOf) {
  std::string out;
  size_t pos = 0;
  for (;;) {
    const size_t open = c.body.find("<h", pos);
    if (open == std::string::npos || open + 3 >= c.body.size()) break;
    const char level = c.body[open + 2];
    if (level < '1' || level > '6' || c.body[open + 3] != '>') {
      out += c.body.substr(pos, open + 2 - pos);
      pos = open + 2;
      continue;
    }
    const std::string closeTag = std::string("</h") + level + ">";
    const size_t close = c.body.find(closeTag, open);
    if (close == std::string::npos) break;
    Heading h;
    h.level = level - '0';
    h.html = c.body.substr(open + 4, close - open - 4);
    const size_t mark = h.html.rfind("{#");
    if (mark != std::string::npos && h.html.back() == '}') {
      std::istringstream ids(h.html.substr(mark + 1, h.html.size() - mark - 2));
      std::string id;
      while (ids >> id)
        if (id.size() > 1 && id[0] == '#') h.ids.push_back(id.substr(1));
      h.html = Trim(h.html.substr(0, mark));
    }
    if (h.ids.empty()) {
      std::string id = Slug(StripTags(h.html)), base = id;
      for (int k = 2; used.count(id); ++k) id = base + "-" + std::to_string(k);
      h.ids.push_back(id);
    }
    for (const auto& id : h.ids) {
      if (!used.insert(id).second) std::cerr << "fvmanual: " << c.page << ": the id '" << id << "' is used twice\n";
      pageOf[id] = c.page;
    }
    out += c.body.substr(pos, open - pos);
    out += "<h" + std::string(1, level) + " id=\"" + h.ids[0] + "\">";
    for (size_t k = 1; k < h.ids.size(); ++k) out += "<a id=\"" + h.ids[k] + "\"></a>";
    out += h.html + closeTag;
    pos = close + closeTag.size();
    if (h.level == 1 && c.title.empty()) {
      c.title = StripTags(h.html);
      c.id = h.ids[0];
    }
    c.headings.push_back(std::move(h));
  }
  out += c.body.substr(pos);
  c.body = std::move(out);
}

// Links "#id" of a chapter page to an id of another chapter point at that chapter's page.
std::string PointLinks(const std::string& body, const std::string& page,
                       const std::map<std::string, std::string>& pageOf, bool singlePage) {
  std::string out;
  size_t pos = 0;
  const std::string mark = "href=\"#";
  for (size_t at = body.find(mark); at != std::string::npos; at = body.find(mark, pos)) {
    const size_t end = body.find('"', at + mark.size());
    if (end == std::string::npos) break;
    const std::string id = body.substr(at + mark.size(), end - at - mark.size());
    out += body.substr(pos, at - pos);
    const auto it = pageOf.find(id);
    if (it == pageOf.end()) {
      if (!singlePage) std::cerr << "fvmanual: " << page << ": a link to '#" << id << "', which no heading has\n";
      out += mark + id + "\"";
    } else if (singlePage || it->second == page) {
      out += mark + id + "\"";
    } else {
      out += "href=\"" + it->second + "#" + id + "\"";
    }
    pos = end + 1;
  }
  out += body.substr(pos);
  return out;
}

std::string Page(const std::string& title, const std::string& nav, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escape(title) +
         "</title>\n<link rel=\"stylesheet\" href=\"style.css\">\n</head>\n<body>\n" + nav + body + nav +
         "</body>\n</html>\n";
}

// Chapters with their sections (h2), each a link; `page` empty: links within one page.
std::string Contents(const std::vector<Chapter>& chapters, bool onePage) {
  std::string out = "<nav class=\"contents\">\n<ol>\n";
  for (const Chapter& c : chapters) {
    const std::string at = onePage ? "" : c.page;
    out += "<li><a href=\"" + at + "#" + c.id + "\">" + Escape(c.title) + "</a>";
    std::string sections;
    for (const Heading& h : c.headings)
      if (h.level == 2) sections += "<li><a href=\"" + at + "#" + h.ids[0] + "\">" + h.html + "</a></li>\n";
    if (!sections.empty()) out += "\n<ol>\n" + sections + "</ol>\n";
    out += "</li>\n";
  }
  return out + "</ol>\n</nav>\n";
}

}  // namespace

int main(int argc, char** argv) {
  fs::path source, includeDir, output;
  std::string cmark, version;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "fvmanual: " << a << " needs a value\n";
        std::exit(1);
      }
      return argv[++i];
    };
    if (a == "--source") source = value();
    else if (a == "--include-dir") includeDir = value();
    else if (a == "--cmark") cmark = value();
    else if (a == "--version") version = value();
    else if (a == "-o") output = value();
    else {
      std::cerr << "fvmanual: unknown option " << a << "\n";
      return 1;
    }
  }
  if (source.empty() || output.empty()) {
    std::cerr << "usage: fvmanual --source DIR [--include-dir DIR] [--cmark PATH] [--version TEXT] -o OUTDIR\n";
    return 1;
  }

  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(source)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 6 && std::isdigit(static_cast<unsigned char>(name[0])) &&
        std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == '-' && entry.path().extension() == ".md")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::cerr << "fvmanual: no chapter NN-name.md in " << source << "\n";
    return 1;
  }

  std::vector<Chapter> chapters;
  std::set<std::string> used;
  std::map<std::string, std::string> pageOf;
  for (const fs::path& f : files) {
    Chapter c;
    c.page = f.stem().string().substr(3) + ".html";
    c.body = Convert(cmark, Includes(ReadAll(f), includeDir));
    Anchor(c, used, pageOf);
    if (c.title.empty()) {
      std::cerr << "fvmanual: " << f << " has no title (a # heading)\n";
      return 1;
    }
    chapters.push_back(std::move(c));
  }
  Chapter intro;
  intro.page = "index.html";
  if (fs::exists(source / "contents.md")) {
    intro.body = Convert(cmark, ReadAll(source / "contents.md"));
    Anchor(intro, used, pageOf);
  }

  fs::create_directories(output);
  const std::string manualTitle = "fvstudio " + version + " user manual";
  for (size_t k = 0; k < chapters.size(); ++k) {
    std::string nav = "<nav class=\"pages\"><a href=\"index.html\">Contents</a>";
    if (k > 0) nav += " · <a href=\"" + chapters[k - 1].page + "\">Previous: " + Escape(chapters[k - 1].title) + "</a>";
    if (k + 1 < chapters.size())
      nav += " · <a href=\"" + chapters[k + 1].page + "\">Next: " + Escape(chapters[k + 1].title) + "</a>";
    nav += " · <a href=\"all.html#" + chapters[k].id + "\">Single page</a></nav>\n";
    WriteIfChanged(output / chapters[k].page,
                   Page(chapters[k].title + " - " + manualTitle, nav,
                        PointLinks(chapters[k].body, chapters[k].page, pageOf, false)));
  }
  const std::string indexNav = "<nav class=\"pages\"><a href=\"all.html\">The whole manual on one page</a></nav>\n";
  WriteIfChanged(output / "index.html",
                 Page(manualTitle, indexNav,
                      "<h1 id=\"top\">" + Escape(manualTitle) + "</h1>\n" +
                          PointLinks(intro.body, "index.html", pageOf, false) + Contents(chapters, false)));
  std::string all = "<h1 id=\"top\">" + Escape(manualTitle) + "</h1>\n" + Contents(chapters, true);
  for (const Chapter& c : chapters) all += "<section class=\"chapter\">\n" + PointLinks(c.body, "all.html", pageOf, true) + "</section>\n";
  WriteIfChanged(output / "all.html",
                 Page(manualTitle, "<nav class=\"pages\"><a href=\"index.html\">Contents by chapter</a></nav>\n", all));
  return 0;
}
