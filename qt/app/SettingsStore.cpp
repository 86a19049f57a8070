// The settings file on disk: safe reads of a regular file, atomic replacement beside it.
#include "qt/app/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>

#include "app/Outcome.h"

namespace {

constexpr const char* kFolder = "/Glimtuck";
constexpr const char* kFileName = "/Glimtuck.ini";
constexpr int kTemporaryNameTries = 100;

std::string ConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg != '\0') return xdg;
    return QDir::homePath().toStdString() + "/.config";
}

std::string SystemReason(int error) {
    return std::strerror(error);
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "not a plain file";
}

std::string NotRegular(mode_t mode) {
    return "is " + KindOf(mode) + ", not a regular file";
}

std::string TooLarge(off_t size) {
    return "is " + std::to_string(size) + " bytes, more than a settings file can be (" +
           std::to_string(kLargestSettingsFile) + ")";
}

// The file's text; nothing when there is no file; the reason when it cannot or must not be
// read. Never opens anything but a regular file, and never blocks in the open.
Outcome<std::optional<std::string>> ReadSettingsFile(const std::string& path) {
    using Result = Outcome<std::optional<std::string>>;
    struct stat before {};
    if (stat(path.c_str(), &before) != 0) {
        if (errno == ENOENT) return Result(std::nullopt);
        return Result::Failure("cannot be read (" + SystemReason(errno) + ")");
    }
    if (!S_ISREG(before.st_mode)) return Result::Failure(NotRegular(before.st_mode));
    if (size_t(before.st_size) > kLargestSettingsFile) {
        return Result::Failure(TooLarge(before.st_size));
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Result::Failure("cannot be read (" + SystemReason(errno) + ")");
    // What was opened may not be what was looked at: look again.
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        return Result::Failure(NotRegular(opened.st_mode));
    }
    std::string text;
    char buffer[4096];
    while (true) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            return Result::Failure("cannot be read (" + SystemReason(error) + ")");
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
        if (text.size() > kLargestSettingsFile) {
            close(fd);
            return Result::Failure(TooLarge(off_t(text.size())) + " and still growing");
        }
    }
    close(fd);
    return Result(std::optional<std::string>(std::move(text)));
}

// The file a save replaces: the path itself, or the regular file a symbolic link leads to.
Outcome<std::string> SaveTarget(const std::string& path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        return Outcome<std::string>::Failure("is a symbolic link that leads nowhere (" +
                                             SystemReason(errno) + ")");
    }
    return std::string(resolved);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Writes the text to a new file beside the target and renames it over the target, keeping the
// target's mode and owner; the target is whole, old or new, at every moment.
Status ReplaceFile(const std::string& target, const std::string& text,
                   const struct stat* existing) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::random_device random;
    std::string temporary;
    int fd = -1;
    for (int i = 0; i < kTemporaryNameTries && fd < 0; ++i) {
        temporary = target + ".new-" + std::to_string(random());
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Status::Failure("cannot be written (" + SystemReason(errno) + ")");
    if (existing != nullptr) {
        fchmod(fd, existing->st_mode & 07777);
        if (existing->st_uid != geteuid() || existing->st_gid != getegid()) {
            [[maybe_unused]] const int owned = fchown(fd, existing->st_uid, existing->st_gid);
        }
    }
    bool written = WriteAll(fd, text) && fsync(fd) == 0;
    int error = errno;
    written = (close(fd) == 0) && written;
    if (written && rename(temporary.c_str(), target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        return Status::Failure("cannot be written (" + SystemReason(error) + ")");
    }
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return Succeeded();
}

}  // namespace

SettingsStore::SettingsStore(WarningSink warn)
    : path_(ConfigFolder() + kFolder + kFileName), warn_(std::move(warn)) {}

void SettingsStore::Warn(const std::string& line) const {
    warn_(line);
}

void SettingsStore::LoadOnce() {
    if (loaded_) return;
    loaded_ = true;
    const Outcome<std::optional<std::string>> text = ReadSettingsFile(path_);
    if (!text) {
        Warn("the settings file " + path_ + " " + text.Reason() + "; using the defaults");
        return;
    }
    if (text.Value()) values_ = ParseSettingsFile(**text).values;
}

std::optional<std::string> SettingsStore::Read(std::string_view key) {
    LoadOnce();
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SettingsStore::Write(std::string_view key, std::string_view text) {
    LoadOnce();
    values_[std::string(key)] = std::string(text);
}

bool SettingsStore::Commit() {
    LoadOnce();
    const Outcome<std::string> target = SaveTarget(path_);
    if (!target) {
        Warn(path_ + " " + target.Reason() + "; not replacing it");
        return false;
    }
    struct stat existing {};
    const bool exists = stat(target->c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        Warn(*target + " " + NotRegular(existing.st_mode) + "; not replacing it");
        return false;
    }
    // What the old file held that the new one will not.
    std::string dropped;
    if (exists) {
        const Outcome<std::optional<std::string>> old = ReadSettingsFile(*target);
        if (!old) {
            dropped = "the old file, which " + old.Reason();
        } else if (old.Value()) {
            dropped = DroppedSummary(ParseSettingsFile(**old).dropped);
        }
    }
    const Status replaced =
        ReplaceFile(*target, FormatSettingsFile(values_), exists ? &existing : nullptr);
    if (!replaced) {
        Warn(*target + " " + replaced.Reason());
        return false;
    }
    if (!dropped.empty()) {
        Warn("saved the settings to " + *target + "; dropped from the old file: " + dropped);
    }
    return true;
}

std::string SettingsStore::Location() const {
    return path_;
}
