#include "platform/FilePreferenceStorage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace tilewick::platform {
namespace {

constexpr std::string_view TemporarySuffix = ".tmp";

std::string ErrorText(int error) {
    return std::system_category().message(error);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _fd; }

private:
    int _fd;
};

// Holds an exclusive advisory lock (flock, so two stores in one process exclude each other too) on
// `lockFile` for as long as it lives, waiting while another holder finishes its write. Holds nothing
// when the lock file cannot be opened or locked (something else than a regular file is in its place, no
// locks on this file system): the write then goes ahead unlocked, still atomic.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& lockFile) : _fd(OpenLockFile(lockFile)) {
        struct stat info {};
        if (_fd.Get() < 0 || ::fstat(_fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
        int locked = 0;
        do {
            locked = ::flock(_fd.Get(), LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        _held = locked == 0;
    }
    bool Held() const { return _held; }

private:
    // Never opens a device, a FIFO or a link's target in place of the lock file.
    static int OpenLockFile(const std::filesystem::path& lockFile) {
        struct stat info {};
        if (::lstat(lockFile.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return -1;
        return ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                      0600);
    }

    Descriptor _fd;  // closing it lets go of the lock
    bool _held = false;
};

// Whether `path` leads to a regular file (links followed).
bool IsRegularFile(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsSmallRegularFile(const struct stat& info, size_t maxBytes) {
    return S_ISREG(info.st_mode) && info.st_size >= 0 && static_cast<uint64_t>(info.st_size) <= maxBytes;
}

// The bytes of the regular file at `path` (links followed), or no result when there is none, when it is
// anything else or holds more than `maxBytes`. Never blocks on what it opens and never reads or holds
// more than `maxBytes` plus one byte.
std::optional<std::string> ReadSmallRegularFile(const std::filesystem::path& path, size_t maxBytes) {
    // Look before opening: opening a device or a FIFO can block or have effects of its own.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !IsSmallRegularFile(info, maxBytes)) return std::nullopt;
    // The path may have been replaced since: never block on what is opened, and look again.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !IsSmallRegularFile(info, maxBytes)) {
        return std::nullopt;
    }
    // The file may still grow while it is read: one byte of room past its size shows that it did, and
    // the room then grows up to one byte past `maxBytes`.
    std::string bytes(static_cast<size_t>(info.st_size) + 1, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) return std::nullopt;
            bytes.resize(std::min(filled * 2, maxBytes + 1));
        }
        const ssize_t got = ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += static_cast<size_t>(got);
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) ::fsync(fd.Get());
}

// Writes `text` to a new temporary file beside `path` (the store's name, a random part, ".tmp"), syncs
// it and renames it over `path`. On failure leaves `path` as it was, removes the temporary file and
// says why in `reason`.
bool ReplaceAtomically(const std::filesystem::path& path, std::string_view text, std::string& reason) {
    std::string temporary = path.string() + ".XXXXXX" + std::string(TemporarySuffix);
    const int fd = ::mkostemps(temporary.data(), static_cast<int>(TemporarySuffix.size()), O_CLOEXEC);
    if (fd < 0) {
        reason = "cannot create a temporary file (" + ErrorText(errno) + ")";
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        reason = "cannot write " + temporary + " (" + ErrorText(written ? errno : writeError) + ")";
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = "cannot replace " + path.string() + " (" + ErrorText(errno) + ")";
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

// Moves the unreadable store at `path` whole to `aside`, whatever its size, in place of the copy kept
// there before. On failure leaves both as they were and says why in `reason`.
bool KeepAside(const std::filesystem::path& path, const std::filesystem::path& aside, std::string& reason) {
    if (::rename(path.c_str(), aside.c_str()) == 0) return true;
    reason = "cannot keep the unreadable " + path.string() + " aside as " + aside.string() + " (" +
             ErrorText(errno) + ")";
    return false;
}

// Removes the temporary files that writers killed between their write and their rename left beside
// `path`. Only while holding the folder's lock, when no other writer is in between.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& path) {
    // The store's name, a dot, the random part, the suffix (an older build wrote "<name>.tmp").
    const std::string name = path.filename().string();
    const std::string prefix = name + ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(path.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() >= name.size() + TemporarySuffix.size() && entry.starts_with(prefix) &&
            entry.ends_with(TemporarySuffix)) {
            ::unlink(it->path().c_str());
        }
    }
}

}  // namespace

FilePreferenceStorage::FilePreferenceStorage(std::filesystem::path folder)
    : _folder(std::move(folder)),
      _path(_folder.empty() ? std::filesystem::path() : _folder / FileName),
      _asidePath(_folder.empty() ? std::filesystem::path() : _folder / UnreadableFileName) {}

std::optional<std::string> FilePreferenceStorage::Load() {
    if (_folder.empty()) return std::nullopt;
    return ReadSmallRegularFile(_path, MaxFileBytes);
}

bool FilePreferenceStorage::Save(std::string_view text) {
    return SaveByUpdate(text);
}

FilePreferenceStorage::Outcome FilePreferenceStorage::Update(const Change& change) {
    _failure.clear();
    _keptAside.clear();
    if (_folder.empty()) return Outcome::Failed;
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) return Fail("cannot create the folder (" + error.message() + ")");

    const FolderLock lock(_folder / LockFileName);
    const std::optional<std::string> kept = Load();
    const Rewrite rewrite = change(kept);
    if (kept && !rewrite.KeptUnreadable && *kept == rewrite.Text) return Outcome::Unchanged;
    if (lock.Held()) RemoveLeftoverTemporaryFiles(_path);
    // A regular file too large to read, or read and not understood.
    const bool unreadable = kept ? rewrite.KeptUnreadable : IsRegularFile(_path);
    std::string reason;
    if (unreadable) {
        if (!KeepAside(_path, _asidePath, reason)) return Fail(std::move(reason));
        _keptAside = _asidePath.string();
    }
    if (!ReplaceAtomically(_path, rewrite.Text, reason)) return Fail(std::move(reason));
    return Outcome::Written;
}

std::string FilePreferenceStorage::LastFailure() const {
    return _failure.empty() ? std::string() : _folder.string() + ": " + _failure;
}

std::string FilePreferenceStorage::KeptAside() const {
    return _keptAside;
}

FilePreferenceStorage::Outcome FilePreferenceStorage::Fail(std::string reason) {
    _failure = std::move(reason);
    return Outcome::Failed;
}

}  // namespace tilewick::platform
