// fvhelpman: writes a program's manual page from its own --help text (and, for a program with
// commands, from each command's --help), so the page says what the program says.
//
//   fvhelpman --program PATH --name NAME --version TEXT [--date TEXT] [--commands]
//             [--shared-title TITLE] [--extra FILE] [--markdown MD] -o OUT
//
// --markdown also writes the same page as Markdown for the user manual's command-line chapter
// (headings with {#id} anchors: cli-NAME, cli-NAME-COMMAND, cli-NAME-common, cli-NAME-exit-status,
// cli-NAME-environment), so the manual and the manual page come from one reading of the help.
//
// The help texts follow one layout, which is all this reads:
//   Usage: NAME ...            synopsis; indented lines below it continue it
//   text at column 0           prose, filled by the formatter
//   "  term   description"     a row: term, two or more blanks, description; deeper indented
//                              lines without such a gap continue the description
//   "  text"                   an indented line without a gap or continuation: kept as it is
//   "Exit status: ..."         in the program's own help: the EXIT STATUS section
//   "Environment: ..."         in the program's own help: the ENVIRONMENT section
// Commands are the first words of the rows of the program's help ("run|stop|clear" gives three).
// A paragraph that several commands' helps share is printed once, under --shared-title.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

struct Element {
  enum Kind { Prose, Row, Literal } kind = Prose;
  int indent = 0;
  std::string term;
  std::vector<std::string> lines;  // prose or description lines, or the literal line
};

// A paragraph: the elements between two blank lines.
using Paragraph = std::vector<Element>;

struct Help {
  std::vector<std::string> synopsis;
  std::vector<Paragraph> paragraphs;
};

int Indent(const std::string& line) {
  const auto first = line.find_first_not_of(' ');
  return first == std::string::npos ? 0 : static_cast<int>(first);
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The position of the last run of two or more blanks inside the text, npos when none.
size_t LastGap(const std::string& text) {
  size_t found = std::string::npos;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == ' ' && text[i + 1] == ' ') {
      found = i;
      while (i < text.size() && text[i] == ' ') ++i;
    }
  return found;
}

bool StartsWithUsage(const std::string& line) {
  return line.rfind("Usage: ", 0) == 0 || line.rfind("usage: ", 0) == 0;
}

Help Parse(const std::string& text) {
  Help help;
  std::istringstream in(text);
  std::string line;
  bool inSynopsis = false;
  Paragraph paragraph;
  auto close = [&] {
    if (!paragraph.empty()) help.paragraphs.push_back(paragraph);
    paragraph.clear();
  };
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    if (help.synopsis.empty() && StartsWithUsage(line)) {
      help.synopsis.push_back(Trim(line.substr(7)));
      inSynopsis = true;
      continue;
    }
    if (inSynopsis && !line.empty() && line[0] == ' ') {
      const std::string t = Trim(line);
      const std::string first = help.synopsis.front().substr(0, help.synopsis.front().find(' '));
      if (t.rfind(first + " ", 0) == 0 || t == first) help.synopsis.push_back(t);
      else help.synopsis.back() += " " + t;
      continue;
    }
    inSynopsis = false;
    if (line.empty()) {
      close();
      continue;
    }
    const int indent = Indent(line);
    const std::string t = Trim(line);
    Element* last = paragraph.empty() ? nullptr : &paragraph.back();
    if (indent == 0) {
      if (last && last->kind == Element::Prose) last->lines.push_back(t);
      else paragraph.push_back({Element::Prose, 0, {}, {t}});
      continue;
    }
    const size_t gap = LastGap(t);
    if (last && last->kind == Element::Row && indent > last->indent && gap == std::string::npos) {
      last->lines.push_back(t);  // the description goes on
      continue;
    }
    if (last && last->kind == Element::Prose && indent > 4 && gap == std::string::npos) {
      last->lines.push_back(t);  // an aligned continuation of a sentence
      continue;
    }
    Element row{Element::Row, indent, t, {}};
    if (gap != std::string::npos) {
      row.term = t.substr(0, gap);
      row.lines.push_back(Trim(t.substr(gap)));
    }
    paragraph.push_back(row);
  }
  close();
  // A row that got no description is a line shown as it is (an example, a CSV header).
  for (Paragraph& p : help.paragraphs)
    for (Element& e : p)
      if (e.kind == Element::Row && e.lines.empty()) {
        e.kind = Element::Literal;
        e.lines = {std::string(static_cast<size_t>(e.indent), ' ') + e.term};
      }
  return help;
}

// Text for the formatter: a backslash and a minus sign as such, no line taken for a request.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

// A term keeps its inner blanks (a listing example lines up by them).
std::string EscapeTerm(const std::string& s) {
  std::string out;
  for (char c : s) out += c == ' ' ? std::string("\\ ") : Escape(std::string(1, c));
  return out;
}

std::string ParagraphText(const Paragraph& p) {
  std::string out;
  for (const Element& e : p) {
    out += e.term + "\n";
    for (const auto& l : e.lines) out += l + "\n";
  }
  return out;
}

void WriteParagraph(std::ostream& out, const Paragraph& p, bool first) {
  bool needBreak = !first;
  for (const Element& e : p) {
    switch (e.kind) {
      case Element::Prose:
        if (needBreak) out << ".PP\n";
        for (const auto& l : e.lines) out << Escape(l) << "\n";
        needBreak = true;
        break;
      case Element::Row:
        out << ".TP\n\\fB" << EscapeTerm(e.term) << "\\fR\n";
        for (const auto& l : e.lines) out << Escape(l) << "\n";
        needBreak = true;
        break;
      case Element::Literal:
        out << ".PP\n.RS 2\n.nf\n";
        out << Escape(Trim(e.lines.front())) << "\n";
        out << ".fi\n.RE\n";
        needBreak = true;
        break;
    }
  }
}

void WriteSynopsis(std::ostream& out, const std::vector<std::string>& synopsis) {
  out << ".nf\n";
  for (const auto& s : synopsis) {
    const auto space = s.find(' ');
    out << "\\fB" << Escape(s.substr(0, space)) << "\\fR";
    if (space != std::string::npos) out << Escape(s.substr(space));
    out << "\n";
  }
  out << ".fi\n";
}

std::string Run(const std::string& program, const std::vector<std::string>& args, int& status) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFd[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while (rc == 0 && (n = read(pipeFd[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  close(pipeFd[0]);
  status = -1;
  if (rc == 0) waitpid(pid, &status, 0);
  return text;
}

std::string HelpText(const std::string& program, const std::vector<std::string>& args) {
  int status = 0;
  std::vector<std::string> withHelp = args;
  withHelp.push_back("--help");
  std::string text = Run(program, withHelp, status);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
    std::string call = program;
    for (const auto& a : withHelp) call += " " + a;
    std::cerr << "fvhelpman: '" << call << "' gave no help text (status " << status << ")\n";
    std::exit(1);
  }
  return text;
}

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The first sentence of the first prose paragraph, for the NAME line.
std::string Summary(const Help& help) {
  for (const Paragraph& p : help.paragraphs)
    for (const Element& e : p)
      if (e.kind == Element::Prose) {
        std::string all;
        for (const auto& l : e.lines) all += (all.empty() ? "" : " ") + l;
        auto end = all.find(". ");
        if (end == std::string::npos) end = all.size();
        all = all.substr(0, end);
        if (!all.empty() && all.back() == '.') all.pop_back();
        if (!all.empty()) all[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(all[0])));
        return all;
      }
  return {};
}

// Written beside and renamed, so a reader never sees half a file.
bool WriteFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary);
    file << text;
    if (!file.flush()) {
      std::cerr << "fvhelpman: cannot write " << temporary << "\n";
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::cerr << "fvhelpman: cannot write " << path << "\n";
    return false;
  }
  return true;
}

// ---- Markdown ------------------------------------------------------------------------------

// Text for a Markdown paragraph: the characters that would start markup stand as themselves.
std::string MdEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (std::string_view("\\`*_[]<>&|").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  // A paragraph that starts like a heading, a list or a numbered list stays a paragraph.
  if (!out.empty() && (out[0] == '#' || out[0] == '-' || out[0] == '+')) out = "\\" + out;
  const auto digits = out.find_first_not_of("0123456789");
  if (digits != std::string::npos && digits > 0 && (out[digits] == '.' || out[digits] == ')'))
    out.insert(digits, "\\");
  return out;
}

// A code span that holds any text, backticks included.
std::string MdCode(const std::string& s) {
  const std::string fence = s.find('`') == std::string::npos ? "`" : "``";
  const bool pad = s.empty() || s.front() == '`' || s.back() == '`';
  return fence + (pad ? " " : "") + s + (pad ? " " : "") + fence;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += (all.empty() ? "" : " ") + l;
  return all;
}

std::string Slug(const std::string& s) {
  std::string out;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) out += static_cast<char>(std::tolower(u));
    else if (!out.empty() && out.back() != '-') out += '-';
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

// "OPTIONS OF THE ONLINE COMMANDS" -> "Options of the online commands"
std::string SentenceCase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

void MdParagraph(std::ostream& out, const Paragraph& p) {
  enum { None, List, Code } open = None;
  auto close = [&] {
    if (open == Code) out << "```\n";
    if (open != None) out << "\n";
    open = None;
  };
  for (const Element& e : p) {
    switch (e.kind) {
      case Element::Prose:
        close();
        out << MdEscape(Joined(e.lines)) << "\n\n";
        break;
      case Element::Row:
        if (open != List) close();
        open = List;
        out << "- " << MdCode(e.term) << " — " << MdEscape(Joined(e.lines)) << "\n";
        break;
      case Element::Literal:
        if (open != Code) {
          close();
          out << "```text\n";
        }
        open = Code;
        out << Trim(e.lines.front()) << "\n";
        break;
    }
  }
  close();
}

void MdSynopsis(std::ostream& out, const std::vector<std::string>& synopsis) {
  out << "```text\n";
  for (const auto& s : synopsis) out << s << "\n";
  out << "```\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string program, name, version, date, extra, output, markdown, sharedTitle = "COMMON OPTIONS";
  bool commands = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "fvhelpman: " << a << " needs a value\n";
        std::exit(1);
      }
      return argv[++i];
    };
    if (a == "--program") program = value();
    else if (a == "--name") name = value();
    else if (a == "--version") version = value();
    else if (a == "--date") date = value();
    else if (a == "--extra") extra = value();
    else if (a == "--shared-title") sharedTitle = value();
    else if (a == "--commands") commands = true;
    else if (a == "--markdown") markdown = value();
    else if (a == "-o") output = value();
    else {
      std::cerr << "fvhelpman: unknown option " << a << "\n";
      return 1;
    }
  }
  if (program.empty() || name.empty() || output.empty()) {
    std::cerr << "usage: fvhelpman --program PATH --name NAME --version TEXT [--date TEXT] [--commands]\n"
                 "                 [--shared-title TITLE] [--extra FILE] [--markdown MD] -o OUT\n";
    return 1;
  }

  Help top = Parse(HelpText(program, {}));
  std::vector<Paragraph> description, exitStatus, environment;
  for (Paragraph& p : top.paragraphs) {
    Element& head = p.front();
    auto take = [&](const std::string& label, std::vector<Paragraph>& into) {
      if (head.kind != Element::Prose || head.lines.front().rfind(label, 0) != 0) return false;
      head.lines.front() = Trim(head.lines.front().substr(label.size()));
      into.push_back(p);
      return true;
    };
    if (!take("Exit status:", exitStatus) && !take("Environment:", environment)) description.push_back(p);
  }

  std::vector<std::pair<std::string, Help>> commandHelps;
  if (commands) {
    std::vector<std::string> names;
    for (const Paragraph& p : top.paragraphs)
      for (const Element& e : p) {
        if (e.kind != Element::Row || e.term.empty() || !std::islower(static_cast<unsigned char>(e.term[0]))) continue;
        std::string word = e.term.substr(0, e.term.find(' '));
        std::stringstream parts(word);
        std::string part;
        while (std::getline(parts, part, '|'))
          if (std::find(names.begin(), names.end(), part) == names.end()) names.push_back(part);
      }
    for (const auto& n : names) commandHelps.emplace_back(n, Parse(HelpText(program, {n})));
  }
  std::map<std::string, int> seen;
  for (const auto& [n, h] : commandHelps)
    for (const Paragraph& p : h.paragraphs) ++seen[ParagraphText(p)];

  std::ostringstream out;
  out << ".\\\" Generated by fvhelpman from '" << name << " --help'; edit the help text, not this file.\n";
  out << ".TH " << Upper(name) << " 1 \"" << date << "\" \"fvstudio " << version << "\" \"User Commands\"\n";
  out << ".nh\n.ad l\n";  // options and paths are not hyphenated, lines not stretched
  out << ".SH NAME\n" << Escape(name) << " \\- " << Escape(Summary(top)) << "\n";
  out << ".SH SYNOPSIS\n";
  WriteSynopsis(out, top.synopsis);
  out << ".SH DESCRIPTION\n";
  for (size_t i = 0; i < description.size(); ++i) WriteParagraph(out, description[i], i == 0);

  const Paragraph* shared = nullptr;
  if (!commandHelps.empty()) {
    out << ".SH COMMANDS\n";
    for (const auto& [n, h] : commandHelps) {
      out << ".SS \"" << Escape(name + " " + n) << "\"\n";
      WriteSynopsis(out, h.synopsis);
      bool pointed = false;
      for (const Paragraph& p : h.paragraphs) {
        if (seen[ParagraphText(p)] > 1) {
          shared = &p;
          if (!pointed) out << ".PP\nSee \\fB" << Escape(sharedTitle) << "\\fR below.\n";
          pointed = true;
          continue;
        }
        WriteParagraph(out, p, false);
      }
    }
  }
  if (shared) {
    out << ".SH \"" << Escape(sharedTitle) << "\"\n";
    std::vector<std::string> printed;
    bool first = true;
    for (const auto& [n, h] : commandHelps)
      for (const Paragraph& p : h.paragraphs) {
        const std::string text = ParagraphText(p);
        if (seen[text] < 2 || std::find(printed.begin(), printed.end(), text) != printed.end()) continue;
        printed.push_back(text);
        WriteParagraph(out, p, first);
        first = false;
      }
  }
  if (!exitStatus.empty()) {
    out << ".SH \"EXIT STATUS\"\n";
    for (size_t i = 0; i < exitStatus.size(); ++i) WriteParagraph(out, exitStatus[i], i == 0);
  }
  if (!environment.empty()) {
    out << ".SH ENVIRONMENT\n";
    for (size_t i = 0; i < environment.size(); ++i) WriteParagraph(out, environment[i], i == 0);
  }
  if (!extra.empty()) {
    std::ifstream in(extra);
    if (!in) {
      std::cerr << "fvhelpman: cannot read " << extra << "\n";
      return 1;
    }
    out << in.rdbuf();
  }

  if (!WriteFile(output, out.str())) return 1;

  if (markdown.empty()) return 0;
  std::ostringstream md;
  const std::string anchor = "cli-" + Slug(name);
  md << "### " << name << " {#" << anchor << "}\n\n";
  MdSynopsis(md, top.synopsis);
  for (const Paragraph& p : description) MdParagraph(md, p);
  const std::string sharedAnchor = anchor + "-common";
  for (const auto& [n, h] : commandHelps) {
    md << "#### " << name << " " << n << " {#" << anchor << "-" << Slug(n) << "}\n\n";
    MdSynopsis(md, h.synopsis);
    bool pointed = false;
    for (const Paragraph& p : h.paragraphs) {
      if (seen[ParagraphText(p)] > 1) {
        if (!pointed) md << "See [" << SentenceCase(sharedTitle) << "](#" << sharedAnchor << ").\n\n";
        pointed = true;
        continue;
      }
      MdParagraph(md, p);
    }
  }
  if (shared) {
    md << "#### " << SentenceCase(sharedTitle) << " {#" << sharedAnchor << "}\n\n";
    std::vector<std::string> printed;
    for (const auto& [n, h] : commandHelps)
      for (const Paragraph& p : h.paragraphs) {
        const std::string text = ParagraphText(p);
        if (seen[text] < 2 || std::find(printed.begin(), printed.end(), text) != printed.end()) continue;
        printed.push_back(text);
        MdParagraph(md, p);
      }
  }
  if (!exitStatus.empty()) {
    md << "#### Exit status of " << name << " {#" << anchor << "-exit-status}\n\n";
    for (const Paragraph& p : exitStatus) MdParagraph(md, p);
  }
  if (!environment.empty()) {
    md << "#### Environment of " << name << " {#" << anchor << "-environment}\n\n";
    for (const Paragraph& p : environment) MdParagraph(md, p);
  }
  return WriteFile(markdown, md.str()) ? 0 : 1;
}
