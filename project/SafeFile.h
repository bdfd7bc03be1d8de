// Files that survive a power cut: every file the program and fvcli save is written beside its
// target, forced to the disk, renamed over the target, and the rename forced to the disk too.
// Until the rename the old file stays whole; a failure at any step keeps it and says which step.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fv {

struct SafeFileOutcome {
    bool Ok = false;
    std::string Error;  // what failed and the system's reason, for the caller's message
};

// Writes `bytes` as the new contents of `path` (a regular file or a name not yet taken). The file
// keeps the mode of the file it replaces; a new file gets the usual mode under the umask.
SafeFileOutcome ReplaceFile(const std::string& path, std::string_view bytes);

// Makes a file written in full at `temp` (beside `target`) the target: forces it to the disk,
// renames it over the target and forces the folder. On failure before the rename the target is
// left as it was and so is the temporary file, for a caller that would rather keep what it holds.
SafeFileOutcome CommitFile(const std::string& temp, const std::string& target);

// For writers that produce a file themselves (a PDF writer, a log that grows): they write to
// TempPath() and call Commit() once all is written. Without a Commit the temporary file is
// removed, so an interrupted writer leaves only the old file.
class PendingFile {
public:
    explicit PendingFile(std::string target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // False when no file could be made beside the target (Error() says why).
    bool Ok() const { return !temp_.empty(); }
    const std::string& TempPath() const { return temp_; }
    const std::string& Error() const { return error_; }

    // Forces the written file to the disk, renames it over the target and forces the folder.
    SafeFileOutcome Commit();

private:
    std::string target_;
    std::string temp_;
    std::string error_;
    bool committed_ = false;
};

// The steps of a save, for the test hook below.
enum class SafeFileStep { Create, Write, Sync, Close, Rename, SyncFolder };

// Test hook: while one is installed (on this thread), it is asked before every step and may
// return an errno value to make that step fail as the system would (0 lets it run). `count` is
// how many times this step has been asked since the hook was installed, from 1.
class ScopedSafeFileFault {
public:
    using Hook = std::function<int(SafeFileStep step, int count)>;
    explicit ScopedSafeFileFault(Hook hook);
    ~ScopedSafeFileFault();
    ScopedSafeFileFault(const ScopedSafeFileFault&) = delete;
    ScopedSafeFileFault& operator=(const ScopedSafeFileFault&) = delete;

private:
    Hook previous_;
    int previousCounts_[6]{};
};

} // namespace fv
