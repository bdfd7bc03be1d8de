// Reading and first-time creation of the recent-file lists.
#include "app/RecentFiles.h"

#include <fstream>
#include <string>

#include "project/SafeFile.h"

namespace fv::app {
namespace {

// Reads up to four lines, each cut to cap characters; a missing line reads as empty.
bool ReadFourLines(const std::filesystem::path& file, size_t cap, std::array<std::string, 4>& out) {
  std::ifstream in(file);
  if (!in) return false;
  for (auto& line : out) {
    line.clear();
    if (!std::getline(in, line)) {
      line.clear();
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();  // lists copied from a CRLF system
    if (line.size() > cap) line.resize(cap);
  }
  return true;
}

bool Blank(const std::string& name) {
  return name.find_first_not_of(" \t\r") == std::string::npos;
}

// Command 889+k opens entry k, so the list must be filled from the top; a hand-edited list may
// have blank lines in between. Each name keeps its directory.
void SkipBlankEntries(RecentFiles& r) {
  size_t kept = 0;
  for (size_t k = 0; k < r.Names.size(); ++k) {
    if (Blank(r.Names[k])) continue;
    r.Names[kept] = r.Names[k];
    r.Directories[kept] = r.Directories[k];
    ++kept;
  }
  for (; kept < r.Names.size(); ++kept) {
    r.Names[kept].clear();
    r.Directories[kept].clear();
  }
}

void WriteFourEmptyLines(const std::filesystem::path& file) { ReplaceFile(file.string(), "\n\n\n\n"); }

}  // namespace

RecentFiles LoadRecentFiles(const std::filesystem::path& startDirectory) {
  RecentFiles r;
  const auto dirFile = startDirectory / kRecentDirectoriesFile;
  const auto nameFile = startDirectory / kRecentNamesFile;
  if (!ReadFourLines(dirFile, kRecentDirectoryChars, r.Directories)) r.Directories = {};
  if (!ReadFourLines(nameFile, kRecentNameChars, r.Names)) {
    WriteFourEmptyLines(dirFile);
    WriteFourEmptyLines(nameFile);
    r = RecentFiles{};
  }
  SkipBlankEntries(r);
  return r;
}

std::string RecentMenuText(int entry, const std::string& directory, const std::string& name) {
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  return "&" + std::to_string(entry) + ". " + directory + separator + name;
}

std::string RecentMenuTextAfterSave(int entry, const std::string& directory,
                                    const std::string& name) {
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  return "&" + std::to_string(entry) + " " + directory + separator + name;
}

void PromoteRecentFile(RecentFiles& files, const std::string& name, const std::string& directory) {
  size_t found = files.Names.size() - 1;  // not found: the last entry falls off
  for (size_t k = 0; k < files.Names.size(); ++k) {
    if (files.Names[k] == name && files.Directories[k] == directory) {
      found = k;
      break;
    }
  }
  for (size_t k = found; k > 0; --k) {
    files.Names[k] = files.Names[k - 1];
    files.Directories[k] = files.Directories[k - 1];
  }
  files.Names[0] = name.substr(0, kRecentNameChars);
  files.Directories[0] = directory.substr(0, kRecentDirectoryChars);
}

bool SaveRecentFiles(const RecentFiles& files, const std::filesystem::path& startDirectory) {
  auto write = [](const std::filesystem::path& file, const std::array<std::string, 4>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + '\n';
    return ReplaceFile(file.string(), text).Ok;
  };
  const bool names = write(startDirectory / kRecentNamesFile, files.Names);
  const bool dirs = write(startDirectory / kRecentDirectoriesFile, files.Directories);
  return names && dirs;
}

}  // namespace fv::app
