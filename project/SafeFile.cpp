#include "project/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fv {

namespace {

struct FaultState {
    ScopedSafeFileFault::Hook hook;
    int counts[6]{};
};

thread_local FaultState faults;

// Runs one step, or fails it as the hook asks; errno holds the reason on failure.
template <typename Call>
bool Step(SafeFileStep step, Call call)
{
    if (faults.hook) {
        const int error = faults.hook(step, ++faults.counts[static_cast<int>(step)]);
        if (error != 0) {
            errno = error;
            return false;
        }
    }
    return call();
}

std::string Failed(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a private file beside the target; empty on failure with errno set.
std::string MakeTemp(const std::string& target, int& fd)
{
    std::string temp = target + ".XXXXXX";
    fd = -1;
    if (!Step(SafeFileStep::Create, [&] { return (fd = ::mkstemp(temp.data())) >= 0; })) return {};
    return temp;
}

// mkstemp makes the file private; give it the mode of the file it replaces, or the usual mode
// of a new file.
void TakeMode(int fd, const std::string& target)
{
    struct stat st {};
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
}

bool Sync(int fd)
{
    return Step(SafeFileStep::Sync, [&] {
        while (::fsync(fd) != 0)
            if (errno != EINTR) return false;
        return true;
    });
}

// The rename itself is an entry of the folder: until the folder reaches the disk, a power cut
// may bring back the old name, or none.
bool SyncFolder(const std::string& target)
{
    return Step(SafeFileStep::SyncFolder, [&] {
        const int dir = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) return false;
        bool ok = true;
        while (::fsync(dir) != 0) {
            // Some file systems cannot sync a folder; their renames are not delayed.
            if (errno == EINVAL) break;
            if (errno != EINTR) {
                ok = false;
                break;
            }
        }
        const int saved = errno;
        ::close(dir);
        errno = saved;
        return ok;
    });
}

// Syncs and closes the written temporary file, renames it over the target and syncs the folder.
// A failure before the rename leaves the temporary file for the caller to keep or remove.
SafeFileOutcome Finish(int fd, const std::string& temp, const std::string& target)
{
    SafeFileOutcome result{true, {}};
    if (!Sync(fd)) result = {false, Failed("cannot force the file to the disk")};
    bool called = false;
    const bool closed = Step(SafeFileStep::Close, [&] {
        called = true;
        return ::close(fd) == 0;
    });
    if (!closed && result.Ok) result = {false, Failed("write failed")};
    if (!called) ::close(fd);  // failed by the hook: the descriptor is still open
    if (result.Ok && !Step(SafeFileStep::Rename, [&] { return std::rename(temp.c_str(), target.c_str()) == 0; }))
        result = {false, Failed("cannot replace the file")};
    if (!result.Ok) return result;
    // The new contents are in place now; the old file cannot come back. The caller still hears
    // of it, so a project stays marked as not saved for sure.
    if (!SyncFolder(target)) return {false, Failed("cannot force the folder to the disk")};
    return result;
}

} // namespace

SafeFileOutcome ReplaceFile(const std::string& path, std::string_view bytes)
{
    int fd = -1;
    const std::string temp = MakeTemp(path, fd);
    if (temp.empty()) return {false, Failed("cannot create a file beside the target")};
    TakeMode(fd, path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = -1;
        const bool wrote = Step(SafeFileStep::Write, [&] {
            n = ::write(fd, bytes.data() + done, bytes.size() - done);
            return n >= 0;
        });
        if (!wrote) {
            if (errno == EINTR) continue;
            SafeFileOutcome failed{false, Failed("write failed")};
            ::close(fd);
            ::unlink(temp.c_str());
            return failed;
        }
        done += static_cast<std::size_t>(n);
    }
    const SafeFileOutcome result = Finish(fd, temp, path);
    if (!result.Ok) ::unlink(temp.c_str());  // no-op once renamed
    return result;
}

PendingFile::PendingFile(std::string target) : target_(std::move(target))
{
    int fd = -1;
    temp_ = MakeTemp(target_, fd);
    if (temp_.empty()) {
        error_ = Failed("cannot create a file beside the target");
        return;
    }
    TakeMode(fd, target_);
    ::close(fd);
}

PendingFile::~PendingFile()
{
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

SafeFileOutcome CommitFile(const std::string& temp, const std::string& target)
{
    // fsync works on the file, whichever descriptor reaches it.
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {false, Failed("cannot force the file to the disk")};
    return Finish(fd, temp, target);
}

SafeFileOutcome PendingFile::Commit()
{
    if (temp_.empty()) return {false, error_};
    const SafeFileOutcome result = CommitFile(temp_, target_);
    committed_ = true;  // renamed, or failed: the destructor removes what is left either way
    if (!result.Ok) ::unlink(temp_.c_str());
    return result;
}

ScopedSafeFileFault::ScopedSafeFileFault(Hook hook) : previous_(std::move(faults.hook))
{
    std::copy(std::begin(faults.counts), std::end(faults.counts), previousCounts_);
    faults.hook = std::move(hook);
    std::fill(std::begin(faults.counts), std::end(faults.counts), 0);
}

ScopedSafeFileFault::~ScopedSafeFileFault()
{
    faults.hook = std::move(previous_);
    std::copy(std::begin(previousCounts_), std::end(previousCounts_), faults.counts);
}

} // namespace fv
