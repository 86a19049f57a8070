// The settings file on disk: safe reads of a regular file, atomic replacement beside it.
#include "program/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

#include "app/Outcome.h"
#include "app/QuotedText.h"

namespace {

constexpr const char* kFolder = "/Glimtuck";
constexpr const char* kFileName = "/Glimtuck.ini";
constexpr int kTemporaryNameTries = 100;

constexpr const char* kNowhereLocation =
    "~/.config/Glimtuck/Glimtuck.ini (no home folder: HOME is not set and the user database "
    "names none)";

// The user database's home folder of the user running the program; empty when it names none.
std::string DatabaseHome() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : size_t{16384});
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (size_t{1} << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || found == nullptr || found->pw_dir == nullptr) return {};
    return found->pw_dir;
}

struct ConfigPlace {
    std::string folder;       // empty when there is none
    std::string ignored;      // a relative XDG_CONFIG_HOME, which does not count
    std::string ignoredHome;  // a relative HOME, which does not count either
};

// Where configuration lives under the XDG rules: a relative XDG_CONFIG_HOME is no setting.
ConfigPlace ConfigFolder() {
    ConfigPlace place;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && *xdg == '/') {
        place.folder = xdg;
        return place;
    }
    if (xdg != nullptr) place.ignored = xdg;
    // A relative HOME would put the settings under whatever folder the program started in.
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' && *home != '/') place.ignoredHome = home;
    const std::string base = home != nullptr && *home == '/' ? home : DatabaseHome();
    if (!base.empty()) place.folder = base + "/.config";
    return place;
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
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            return Result::Failure("is a symbolic link that leads nowhere");
        }
        if (error == ENOENT) return Result(std::nullopt);
        return Result::Failure("cannot be read (" + SystemReason(error) + ")");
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
    // No text editor writes one: this is some other file, whose bytes a rewrite would lose.
    if (text.find('\0') != std::string::npos) {
        return Result::Failure("holds a NUL byte, so it is no settings file");
    }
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

// Makes the folder and those missing above it, private as the XDG rules ask; a failure names
// the folder that could not be made and why.
Status MakeFolders(const std::filesystem::path& folder) {
    if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return Succeeded();
    const std::filesystem::path parent = folder.parent_path();
    if (errno == ENOENT && !parent.empty() && parent != folder) {
        if (const Status made = MakeFolders(parent); !made) return made;
        if (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return Succeeded();
    }
    const int error = errno;
    return Status::Failure("the folder " + folder.string() + " cannot be made (" +
                           SystemReason(error) + ")");
}

// Writes the text to a new file beside the target and renames it over the target, keeping the
// target's owner and mode, but always readable and writable by its owner: a file its owner
// cannot read back would be settings lost. The target is whole, old or new, at every moment.
Status ReplaceFile(const std::string& target, const std::string& text,
                   const struct stat* existing) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    if (const Status made = MakeFolders(folder); !made) {
        return Status::Failure("cannot be written: " + made.Reason());
    }
    std::random_device random;
    std::string temporary;
    int fd = -1;
    for (int i = 0; i < kTemporaryNameTries && fd < 0; ++i) {
        temporary = target + ".new-" + std::to_string(random());
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Status::Failure("cannot be written (" + SystemReason(errno) + ")");
    struct stat made {};
    const struct stat* kept = existing;
    if (kept == nullptr && fstat(fd, &made) == 0) kept = &made;
    if (existing != nullptr && (existing->st_uid != geteuid() || existing->st_gid != getegid())) {
        [[maybe_unused]] const int owned = fchown(fd, existing->st_uid, existing->st_gid);
    }
    // After the owner, which may clear the set-ID bits.
    if (kept != nullptr) fchmod(fd, (kept->st_mode & 07777) | S_IRUSR | S_IWUSR);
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

SettingsStore::SettingsStore(WarningSink warn) : warn_(std::move(warn)) {
    const ConfigPlace place = ConfigFolder();
    ignoredConfigHome_ = place.ignored;
    ignoredHome_ = place.ignoredHome;
    if (!place.folder.empty()) {
        path_ = place.folder + kFolder + kFileName;
    } else {
        nowhere_ =
            "there is nowhere to keep the settings: HOME is not set and the user database names "
            "no home folder for user " +
            std::to_string(getuid());
    }
}

void SettingsStore::Warn(const std::string& line) const {
    warn_(line);
}

void SettingsStore::LoadOnce() {
    if (loaded_) return;
    loaded_ = true;
    if (!ignoredConfigHome_.empty()) {
        Warn("XDG_CONFIG_HOME is " + QuotedText(ignoredConfigHome_) +
             ", not an absolute path; ignoring it");
    }
    if (!ignoredHome_.empty()) {
        Warn("HOME is " + QuotedText(ignoredHome_) +
             ", not an absolute path; using the user database's home folder");
    }
    if (path_.empty()) {
        Warn(nowhere_ + "; using the defaults");
        return;
    }
    const Outcome<std::optional<std::string>> text = ReadSettingsFile(path_);
    if (!text) {
        // Only a regular file is ever replaced, so only its loss needs the user's word first.
        struct stat file {};
        if (stat(path_.c_str(), &file) == 0 && S_ISREG(file.st_mode)) readFailure_ = text.Reason();
        Warn("the settings file " + path_ + " " + text.Reason() + "; using the defaults");
        return;
    }
    if (!text.Value()) return;
    SettingsFileText parsed = ParseSettingsFile(**text);
    for (const std::string& line : parsed.withControls) {
        Warn("the settings file " + path_ + " has a line with a control character, " +
             QuotedText(line) + "; ignoring it");
    }
    values_ = std::move(parsed.values);
}

std::string SettingsStore::ReadFailure() {
    LoadOnce();
    return readFailure_;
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
    written_[std::string(key)] = std::string(text);
}

Status SettingsStore::Commit() {
    LoadOnce();
    if (path_.empty()) {
        return Status::Failure(nowhere_ + "; not saving");
    }
    const Outcome<std::string> target = SaveTarget(path_);
    if (!target) {
        return Status::Failure(path_ + " " + target.Reason() + "; not replacing it");
    }
    struct stat existing {};
    const bool exists = stat(target->c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        return Status::Failure(*target + " " + NotRegular(existing.st_mode) + "; not replacing it");
    }
    // The file as it is now, which another program may have rewritten since it was read: its
    // keys stay beside ours, and what it holds beyond them is what this save drops.
    SettingsValues values;
    std::string dropped;
    if (exists) {
        const Outcome<std::optional<std::string>> old = ReadSettingsFile(*target);
        if (!old) {
            dropped = "the old file, which " + old.Reason();
        } else if (old.Value()) {
            SettingsFileText parsed = ParseSettingsFile(**old);
            values = std::move(parsed.values);
            dropped = DroppedSummary(parsed.dropped);
        }
    }
    for (const auto& [key, text] : written_)
        values[key] = text;
    const Status replaced =
        ReplaceFile(*target, FormatSettingsFile(values), exists ? &existing : nullptr);
    if (!replaced) {
        return Status::Failure(*target + " " + replaced.Reason());
    }
    values_ = std::move(values);
    if (!dropped.empty()) {
        Warn("saved the settings to " + *target + "; dropped from the old file: " + dropped);
    }
    // A rename cannot keep a hard link; writing into the old file could leave it torn.
    if (exists && existing.st_nlink > 1) {
        const auto others = existing.st_nlink - 1;
        Warn("saved the settings to " + *target + " as a new file; the " + std::to_string(others) +
             (others == 1 ? " other hard link" : " other hard links") + " to the old one still " +
             (others == 1 ? "holds" : "hold") + " the old settings");
    }
    return Succeeded();
}

std::string SettingsStore::Location() const {
    return path_.empty() ? kNowhereLocation : path_;
}
