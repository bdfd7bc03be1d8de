// Reading and first-time creation of the recent-file lists.
#include "app/RecentFiles.h"

#include <fstream>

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

void WriteFourEmptyLines(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::trunc);
  out << "\n\n\n\n";
}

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
  return r;
}

std::string RecentMenuText(int entry, const std::string& directory, const std::string& name) {
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  return "&" + std::to_string(entry) + ". " + directory + separator + name;
}

}  // namespace fv::app
