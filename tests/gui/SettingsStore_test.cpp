// The settings store on a real INI file in a temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>

#include "FailingWrites.h"
#include "Warnings.h"
#include "app/Variables.h"
#include "dialog/frmSettings.h"
#include "program/SettingsStore.h"
#include "startup/SettingsTransfer.h"

namespace {

// Each test puts something at the settings path, runs LoadSettings and SaveSettings through a
// SettingsStore, and compares the bytes on disk and the warnings with what it expects. The path
// comes from XDG_CONFIG_HOME, which is shared by the whole process: SetUp points it at a fresh
// folder, and tests that need another place change it before they build their store. kTargets, the
// list of things that can sit at the path, drives both the store test and the dialog test. Where
// permissions or the user matter, the body runs in a forked child and hands its findings back as
// text, which the parent compares.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        // Test mode would send QStandardPaths to folders of its own and past the variable set
        // above.
        QStandardPaths::setTestModeEnabled(false);
    }
    QString IniPath() const { return home_.path() + "/Glimtuck/Glimtuck.ini"; }
    // An existing file is cut to nothing and filled again in place, so it keeps its mode and its
    // owner. The ASSERT leaves only this helper, not the test that called it.
    void WriteIni(const QByteArray& text) {
        QDir().mkpath(home_.path() + "/Glimtuck");
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A file that cannot be opened reads as empty, the same as one with nothing in it.
    QByteArray ReadIni() const {
        QFile file(IniPath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
    QString Folder() const { return home_.path() + "/Glimtuck"; }
    QTemporaryDir home_;
};

// A value of every key, in store order, and the file a save of them writes.
const SettingsTexts kSaved{"1", "3", "20", "950", "30", "150", "254", "0", "102"};
// The keys stand in alphabetical order here, while kSaved follows the store's order: its second
// text, 3, is ObjectTint and ends up on the fifth key line. Tests compare the whole file byte by
// byte, so a change of order counts as a failure.
const QByteArray kSavedFile =
    "[Settings]\nDesktopBackground=1\nJumpSpeed=20\nNumberOfObjects=150\nObjectSize=30\n"
    "ObjectTint=3\nOverallSpeed=950\nRGBColorB=102\nRGBColorG=0\nRGBColorR=254\n";

// Enough to tell whether a node was left alone: mode also carries the kind of node, inode betrays
// a replacement even with equal contents, and rdev tells one device from another.
struct FileIdentity {
    mode_t mode = 0;
    dev_t rdev = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool operator==(const FileIdentity&) const = default;
};

// With followLink false a link is described itself, with true the thing it leads to. Nothing at
// the path, or a link that leads nowhere, gives no value.
std::optional<FileIdentity> Identity(const QString& path, bool followLink) {
    struct stat st {};
    const QByteArray name = path.toLocal8Bit();
    if ((followLink ? stat(name.constData(), &st) : lstat(name.constData(), &st)) != 0) {
        return std::nullopt;
    }
    return FileIdentity{st.st_mode, st.st_rdev, st.st_ino, st.st_size};
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What sits at the settings path, made inside the test's own folder.
struct Target {
    const char* name;
    // Makes it; returns the path of what a save must leave untouched or must fill.
    std::function<QString(const QString& folder, const QString& ini)> make;
    bool loads;  // its values are read
    bool saves;  // a save replaces the file it leads to
};

// 42 differs from the default of 100, so the number after a load tells whether the file was read.
const QByteArray kStored = "[Settings]\nNumberOfObjects=42\n";

bool WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

bool Link(const QString& target, const QString& link) {
    return symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()) == 0;
}

// An empty path means that the target could not be set up; the tests assert on it before they go
// on.
QString Make(bool ok, const QString& path) {
    return ok ? path : QString();
}

// Where a link is involved, make returns the path behind it, so the tests look at the file or node
// itself and not only at the link. Each row gets a folder of its own, which is why fixed names are
// enough.
const std::vector<Target> kTargets = {
    {"regular file",
     [](const QString&, const QString& ini) { return Make(WriteFile(ini, kStored), ini); }, true,
     true},
    {"link to a regular file",
     [](const QString& folder, const QString& ini) {
         const QString real = folder + "/dotfiles-Glimtuck.ini";
         return Make(WriteFile(real, kStored) && Link(real, ini), real);
     },
     true, true},
    {"link to a device",
     [](const QString& folder, const QString& ini) {
         const QString node = folder + "/null-device";
         // Makes a node for Linux's null device. This takes root's rights; without them mknod
         // fails and the row yields an empty path.
         return Make(mknod(node.toLocal8Bit().constData(), S_IFCHR | 0644, makedev(1, 3)) == 0 &&
                         Link(node, ini),
                     node);
     },
     false, false},
    {"FIFO",
     [](const QString&, const QString& ini) {
         // Opening a FIFO to read normally blocks until a writer comes, so a store that opened it
         // that way without looking at its kind would hang the test.
         return Make(mkfifo(ini.toLocal8Bit().constData(), 0644) == 0, ini);
     },
     false, false},
    {"link to a FIFO",
     [](const QString& folder, const QString& ini) {
         const QString fifo = folder + "/fifo";
         return Make(mkfifo(fifo.toLocal8Bit().constData(), 0644) == 0 && Link(fifo, ini), fifo);
     },
     false, false},
    {"directory", [](const QString&, const QString& ini) { return Make(QDir().mkdir(ini), ini); },
     false, false},
    {"oversized file",
     [](const QString&, const QString& ini) {
         // The text starts with good settings, so only its size can be the reason for the
         // defaults. The loop stops at the first length above the limit, and the padding lines are
         // comments.
         QByteArray text = kStored;
         while (text.size() <= int(kLargestSettingsFile))
             text += "; padding padding padding padding padding padding padding padding\n";
         return Make(WriteFile(ini, text), ini);
     },
     false, true},
};

// The texts of kSaved with another DesktopBackground in front.
SettingsTexts Texts(const char* first) {
    return {first, "3", "20", "950", "30", "150", "254", "0", "102"};
}

constexpr uid_t kNobody = 65534;

// What body returns, from a child process that runs as `user` when the test has root's rights
// (so root's way past every permission is gone), else as the test's own user; "(child ...)"
// when the child could not run it.
std::string InChild(const std::function<std::string()>& body, uid_t user = kNobody) {
    int fds[2];
    if (pipe(fds) != 0) return "(child: no pipe)";
    const pid_t child = fork();
    // A failed fork gives -1 and takes the parent's way: with the write end closed the read ends
    // at once, and the check of child below reports it.
    if (child == 0) {
        close(fds[0]);
        // The groups go first, because a process that has given up root's user id may no longer
        // change them. Setting the real, effective and saved ids together leaves no way back to
        // root.
        if (geteuid() == 0 && user != 0 &&
            (setgroups(0, nullptr) != 0 || setresgid(user, user, user) != 0 ||
             setresuid(user, user, user) != 0))
            _exit(2);
        const std::string heard = body();
        // _exit skips exit handlers and static destructors, which belong to the parent's test run.
        // Code 3 means that the text did not get through whole, code 2 above that the change of
        // user failed.
        _exit(write(fds[1], heard.data(), heard.size()) == ssize_t(heard.size()) ? 0 : 3);
    }
    // While the parent holds a write end of its own, read never reports the end of the data and
    // the loop below would wait for ever.
    close(fds[1]);
    std::string heard;
    char buffer[512];
    // Reading comes before waitpid: a child with more text than the pipe holds would block in
    // write while the parent waited for it to end.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        heard.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return "(child: did not start)";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The number shown is the raw wait status, not the exit code: an _exit(2) appears as 512,
        // an _exit(3) as 768, and a child killed by signal 9 as 9.
        return "(child: ended with status " + std::to_string(status) + ") " + heard;
    }
    return heard;
}

// Makes the folder and all it holds InChild's user's, when the test runs as root.
void GiveToChild(const QString& folder) {
    // Without root's rights the child keeps the test's own user, who owns the folder already.
    if (geteuid() != 0) return;
    const std::filesystem::path root = folder.toStdString();
    // lchown changes a link itself and not what it points to, so nothing outside the folder
    // changes hands.
    EXPECT_EQ(lchown(root.c_str(), kNobody, kNobody), 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        EXPECT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
}

// An environment variable set or unset for one scope, as it was afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string, because the memory behind getenv may change with the next setenv.
        // No old_ means that the variable was not set, which is not the same as set but empty.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

TEST_F(SettingsStoreTest, LivesUnderXdgConfigHomeAndRoundTrips) {
    SettingsStore store(IgnoreWarning);
    EXPECT_EQ(QString::fromStdString(store.Location()), IniPath());
    ASSERT_TRUE(SaveSettings(store, Texts("1")));
    EXPECT_TRUE(ReadIni().contains("[Settings]"));
    EXPECT_TRUE(ReadIni().contains("NumberOfObjects=150"));

    // A second store can know the values only from the disk, not from what the first one still
    // holds.
    SettingsStore again(IgnoreWarning);
    SettingsRecord record;
    LoadSettings(again, record, IgnoreWarning);
    EXPECT_EQ(record.DesktopBackground, 1);
    EXPECT_EQ(record.ObjectTint, 3);
    EXPECT_EQ(record.NumberOfObjects, 150);
    EXPECT_EQ(record.RGBColorR, 254);
    EXPECT_EQ(record.RGBColorB, 102);
}

TEST_F(SettingsStoreTest, ReadsHandEditedFilesAndAbsentKeys) {
    WriteIni(
        "[Settings]\nJumpSpeed=2.5\nObjectSize=abc\nRGBColorR=1,5\nOverallSpeed=\n"
        "NumberOfObjects=500\n");
    SettingsStore store(IgnoreWarning);
    SettingsRecord record;
    std::vector<std::string> warnings;
    LoadSettings(store, record, [&](const std::string& w) { warnings.push_back(w); });
    EXPECT_EQ(record.JumpSpeed, 2);
    EXPECT_EQ(record.ObjectSize, 30);
    EXPECT_EQ(record.RGBColorR, 128);
    EXPECT_EQ(record.OverallSpeed, 950);
    EXPECT_EQ(record.NumberOfObjects, 500);
    EXPECT_EQ(record.RGBColorG, 0);
    // Three texts cannot be used and fall back to their defaults: abc gives 30, 1,5 gives 128 and
    // the empty one gives 950. The fraction 2.5 is taken as 2, and keys that are absent, such as
    // RGBColorG, get their default without a warning.
    EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(SettingsStoreTest, AFailedSaveIsReportedAndLeavesTheOldFileWhole) {
    WriteIni("[Settings]\nNumberOfObjects=42\n");
    const QByteArray before = ReadIni();
    // Starts as true, so that the check below can pass only if the save itself reported the
    // failure.
    bool saved = true;
    {
        // The limit holds for the whole process, so the scope ends before results are reported: a
        // test log redirected to a file would run into it too.
        FailingWrites failing;
        ASSERT_TRUE(failing.Active());
        SettingsStore store(IgnoreWarning);
        saved = static_cast<bool>(SaveSettings(store, Texts("0")));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadIni(), before);
}

// Each kind of thing at the settings path, loaded and then saved through the store.
TEST_F(SettingsStoreTest, ReadsAndReplacesOnlyRegularFilesWhateverThePathLeadsTo) {
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(folder.path() + "/Glimtuck"));
        const QString ini = folder.path() + "/Glimtuck/Glimtuck.ini";
        const QString made = target.make(folder.path(), ini);
        ASSERT_FALSE(made.isEmpty());
        // Mode 0640 is neither the usual 0644 of a new file nor the 0600 of a typical temporary
        // one, so a save that does not carry the mode over is noticed.
        if (QFileInfo(made).isFile()) {
            ASSERT_TRUE(QFile::setPermissions(
                made, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        // Taken from the path itself, without following: for a link this is the link, and for a
        // plain file the same node as before.
        const auto linkBefore = Identity(ini, false);
        const auto before = Identity(made, true);

        std::vector<std::string> warnings;
        SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
        SettingsRecord record;
        // The store's own callback and this one fill the same list, so a complaint made by both
        // would break the count of one below.
        LoadSettings(store, record, [&](const std::string& line) { warnings.push_back(line); });
        EXPECT_EQ(record.NumberOfObjects, target.loads ? 42 : 100);
        if (target.loads) {
            EXPECT_TRUE(warnings.empty());
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(ini.toStdString()), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("using the defaults"), std::string::npos) << warnings[0];
        }

        warnings.clear();
        const Status saved = SaveSettings(store, kSaved);
        // The reason of a failed save joins what the store said by itself, so the single entry
        // expected below shows that the cause is told once and in one place.
        if (!saved) warnings.push_back(saved.Reason());
        EXPECT_EQ(static_cast<bool>(saved), target.saves);
        // Only the mode is compared, because a save over a plain file puts a new inode at this
        // path.
        EXPECT_EQ(Identity(ini, false)->mode, linkBefore->mode);  // a link stays a link
        if (target.saves) {
            EXPECT_EQ(Contents(made), kSavedFile);
            EXPECT_EQ(Identity(made, true)->mode, before->mode);  // the file keeps its mode
            // Nothing is left beside it: the temporary file became the target.
            EXPECT_EQ(QDir(folder.path() + "/Glimtuck")
                          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                          .size(),
                      1);
        } else {
            EXPECT_EQ(Identity(made, true), before);  // untouched: same node, kind and size
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("not replacing it"), std::string::npos) << warnings[0];
        }
    }
}

// Root reads every file; a child that gives up root's rights meets the permission itself.
TEST_F(SettingsStoreTest, AFileItMayNotReadGivesTheDefaultsAndSaysSo) {
    WriteIni(kStored);
    ASSERT_TRUE(QFile::setPermissions(IniPath(), QFile::ReadOwner | QFile::WriteOwner));
    // QTemporaryDir makes its folder for the owner alone. Unless others may enter it, the child
    // would be stopped at the folder and never meet the file's own permission.
    ASSERT_EQ(chmod(home_.path().toLocal8Bit().constData(), 0755), 0);
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    const std::string heard = InChild([] {
        std::string lines;
        SettingsStore store([&](const std::string& line) { lines += line + "\n"; });
        SettingsRecord record;
        LoadSettings(store, record, IgnoreWarning);
        return lines + "NumberOfObjects=" + std::to_string(record.NumberOfObjects) + "\n";
    });
    EXPECT_EQ(heard, "the settings file " + IniPath().toStdString() +
                         " cannot be read (Permission denied); using the defaults\n"
                         "NumberOfObjects=100\n");
}

// A settings file that cannot be read gives the defaults and one line naming it and why; a
// regular one also tells the dialog, which then asks before a save replaces it.
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsNamedWithWhyAndReportedToTheDialog) {
    struct Case {
        const char* name;
        std::function<bool(const QString& ini)> make;
        std::string reason;
        bool reported;  // the dialog hears of it: a save would replace it
    };
    const std::vector<Case> cases = {
        {"NUL byte",
         [](const QString& ini) {
             return WriteFile(ini,
                              QByteArray("[Settings]\nNumberOfObjects=42\0\nMyOwnKey=hello\n", 45));
         },
         "holds a NUL byte, so it is no settings file", true},
        {"over 1 MiB",
         [](const QString& ini) {
             return WriteFile(ini, kStored + QByteArray(int(kLargestSettingsFile), ';'));
         },
         "is " + std::to_string(kStored.size() + kLargestSettingsFile) +
             " bytes, more than a settings file can be (" + std::to_string(kLargestSettingsFile) +
             ")",
         true},
        {"dangling link", [](const QString& ini) { return Link(ini + ".gone", ini); },
         "is a symbolic link that leads nowhere", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(Folder());
        QFile::remove(IniPath());
        ASSERT_TRUE(c.make(IniPath()));
        const auto before = Identity(IniPath(), false);
        std::vector<std::string> warnings;
        SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
        SettingsRecord record;
        LoadSettings(store, record, IgnoreWarning);
        EXPECT_EQ(record, DefaultSettings());
        EXPECT_EQ(warnings,
                  (std::vector<std::string>{"the settings file " + IniPath().toStdString() + " " +
                                            c.reason + "; using the defaults"}));
        EXPECT_EQ(store.ReadFailure(), c.reported ? c.reason : "");
        EXPECT_EQ(Identity(IniPath(), false), before);
    }
}

// Root reads every file: a child without root's rights meets the modes themselves.
TEST_F(SettingsStoreTest, AFileWhoseModeForbidsReadingIsReportedToTheDialog) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(chmod(home_.path().toLocal8Bit().constData(), 0755), 0);
    for (const mode_t mode : {mode_t(0000), mode_t(0200)}) {
        SCOPED_TRACE(mode);
        WriteIni(kStored);
        ASSERT_EQ(chmod(IniPath().toLocal8Bit().constData(), mode), 0);
        const std::string heard = InChild([] {
            SettingsStore store(IgnoreWarning);
            SettingsRecord record;
            LoadSettings(store, record, IgnoreWarning);
            return store.ReadFailure() + "\n" + std::to_string(record.NumberOfObjects) + "\n";
        });
        EXPECT_EQ(heard, "cannot be read (Permission denied)\n100\n");
    }
}

// A line that a control character spoiled is ignored with a line that shows it masked.
TEST_F(SettingsStoreTest, ALineWithAControlCharacterIsIgnoredAndSaidSo) {
    WriteIni("[Settings]\nNumberOfObjects=42\nObjectSize=5\x1b[2J\n");
    std::vector<std::string> warnings;
    SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
    SettingsRecord record;
    LoadSettings(store, record, IgnoreWarning);
    EXPECT_EQ(record.NumberOfObjects, 42);
    EXPECT_EQ(record.ObjectSize, DefaultSettings().ObjectSize);
    EXPECT_EQ(
        warnings,
        (std::vector<std::string>{"the settings file " + IniPath().toStdString() +
                                  " has a line with a control character, \"ObjectSize=5?[2J\"; "
                                  "ignoring it"}));
    EXPECT_EQ(store.ReadFailure(), "");
}

// What the old file held beyond the settings does not make a save look failed.
TEST_F(SettingsStoreTest, AMalformedOldFileIsReplacedWholeAndWhatWasDroppedIsSaidOnce) {
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"comment", "# mine\n[Settings]\nNumberOfObjects=42\n"},
        {"byte-order mark", "\xEF\xBB\xBF[Settings]\nNumberOfObjects=42\n"},
        {"random bytes", "\x93\x01\xff\x7f[[=\n\x02\x03\n[Settings]\nNumberOfObjects=42\n"},
        {"other group", "[General]\nx=1\n[Settings]\nNumberOfObjects=42\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        WriteIni(text);
        std::vector<std::string> warnings;
        SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
        SettingsRecord record;
        LoadSettings(store, record, IgnoreWarning);
        EXPECT_EQ(record.NumberOfObjects, 42);
        EXPECT_TRUE(warnings.empty());
        EXPECT_TRUE(SaveSettings(store, kSaved));
        EXPECT_EQ(ReadIni(), kSavedFile);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("dropped from the old file"), std::string::npos) << warnings[0];
        for (char c : warnings[0])
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << warnings[0];
    }
}

// The dialog's OK on what the path leads to: it saves and ends, or keeps the dialog open with
// its message and leaves the target alone.
TEST_F(SettingsStoreTest, TheDialogsOkSavesOnlyIntoARegularFile) {
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(folder.path() + "/Glimtuck"));
        const QString ini = folder.path() + "/Glimtuck/Glimtuck.ini";
        const QString made = target.make(folder.path(), ini);
        ASSERT_FALSE(made.isEmpty());
        const auto before = Identity(made, true);

        Variables variables;
        SettingsStore store(IgnoreWarning);
        LoadSettings(store, variables.SaverSettings, IgnoreWarning);
        int ends = 0;
        frmSettings dialog(
            variables, store, [&] { ++ends; }, IgnoreWarning);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QPushButton* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
        // A regular file that could not be read is replaced only once the user says Yes.
        if (!target.loads && target.saves) {
            EXPECT_EQ(ends, 0);
            EXPECT_EQ(Identity(made, true), before);
            ASSERT_NE(dialog.ReplaceQuestion(), nullptr);
            QTest::mouseClick(dialog.ReplaceQuestion()->button(QMessageBox::Yes), Qt::LeftButton);
        } else {
            EXPECT_EQ(dialog.ReplaceQuestion(), nullptr);
        }

        EXPECT_EQ(ends, target.saves ? 1 : 0);
        if (target.saves) {
            EXPECT_TRUE(Contents(made).startsWith("[Settings]\nDesktopBackground=0\n"));
            EXPECT_TRUE(Contents(made).endsWith("RGBColorR=128\n"));
        } else {
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_NE(dialog.SaveErrorBox(), nullptr);
            EXPECT_TRUE(dialog.SaveErrorBox()->text().contains("could not be saved"));
            EXPECT_EQ(Identity(made, true), before);
            dialog.SaveErrorBox()->close();
        }
    }
}

// Whatever the old file's mode, the new file can be read and written by its owner and keeps
// the rest. Saved by its owner without root's rights, the next start reads what was saved.
TEST_F(SettingsStoreTest, TheNewFileIsAlwaysReadableAndWritableByItsOwner) {
    struct Case {
        mode_t before, after;
    };
    // The mode afterwards is the old one with 0600 added: 0240 becomes 0640, while 0751 already
    // holds both owner bits and stays as it is.
    for (const Case c : {Case{0200, 0600},
                         {0000, 0600},
                         {0400, 0600},
                         {0240, 0640},
                         {0644, 0644},
                         {0604, 0604},
                         {0751, 0751}}) {
        // The trace prints the mode as a decimal number, so 0240 shows as 160.
        SCOPED_TRACE(std::to_string(c.before) + " (decimal)");
        WriteIni(kStored);
        ASSERT_EQ(chmod(IniPath().toLocal8Bit().constData(), c.before), 0);
        // What the child may do with the file depends on owning it, so after the mode is set the
        // file passes to the user the child becomes.
        GiveToChild(home_.path());
        const std::string heard = InChild([] {
            SettingsStore store(IgnoreWarning);
            SettingsRecord record;
            LoadSettings(store, record, IgnoreWarning);
            // The load before may have failed, as with 0200, which its owner cannot read; the save
            // has to work all the same.
            if (!SaveSettings(store, kSaved)) return std::string("not saved");
            // 150 can come only from the file just saved: the old one held 42 and the default is
            // 100.
            SettingsStore next(IgnoreWarning);
            LoadSettings(next, record, IgnoreWarning);
            return "NumberOfObjects=" + std::to_string(record.NumberOfObjects);
        });
        EXPECT_EQ(heard, "NumberOfObjects=150");
        // The mask drops the bits for the kind of file and leaves the permissions.
        EXPECT_EQ(Identity(IniPath(), true)->mode & 07777, c.after);
    }
}

// A save puts a new file in place: the old file's other names keep the old settings, and the
// save says so.
TEST_F(SettingsStoreTest, ASaveThatPartsHardLinksSaysSo) {
    for (int others : {0, 1, 2}) {
        SCOPED_TRACE(others);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
        ASSERT_TRUE(QDir().mkpath(folder.path() + "/Glimtuck"));
        const QString ini = folder.path() + "/Glimtuck/Glimtuck.ini";
        ASSERT_TRUE(WriteFile(ini, kStored));
        QStringList names;
        for (int i = 0; i < others; ++i) {
            names << folder.path() + "/also-" + QString::number(i) + ".ini";
            // All the names lead to one inode, whose link count is then others + 1. Writing into
            // it in place would change the contents under every name.
            ASSERT_EQ(link(ini.toLocal8Bit().constData(), names.back().toLocal8Bit().constData()),
                      0);
        }
        std::vector<std::string> warnings;
        SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
        ASSERT_TRUE(SaveSettings(store, kSaved));
        EXPECT_EQ(Contents(ini), kSavedFile);
        for (const QString& name : names)
            EXPECT_EQ(Contents(name), kStored);
        if (others == 0) {
            EXPECT_TRUE(warnings.empty()) << Joined(warnings);
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << Joined(warnings);
        // The number is looked for with a space in front, so that 12 does not pass for 2, and the
        // text stops before a possible plural ending.
        EXPECT_NE(warnings[0].find(ini.toStdString()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(" " + std::to_string(others) + " other hard link"),
                  std::string::npos)
            << warnings[0];
    }
}

// Another program rewrote or removed the file while the store was open: a save keeps the
// keys the file holds then, never brings back the store's first view of it, and names what
// it drops from the file as it is then.
TEST_F(SettingsStoreTest, WhatASaveKeepsAndDropsIsDecidedFromTheFileAsItIsThen) {
    struct Case {
        const char* name;
        std::optional<QByteArray> meanwhile;  // nothing: removed
        QByteArray saved;
        std::string dropped;  // empty: no warning
    };
    // JumpSpeed=5 is one of the store's own keys and is overwritten with 20. Theirs=7 is not, so
    // it stays in the group after the nine known keys. The comment and the other group have no
    // place in the new file and are listed in the warning.
    const std::vector<Case> cases = {
        {"rewritten", "# theirs\n[Settings]\nTheirs=7\nJumpSpeed=5\n[Other]\nx=1\n",
         kSavedFile + "Theirs=7\n", "\"# theirs\", \"[Other]\", \"x=1\""},
        {"rewritten with keys only", "[Settings]\nZed=1\n", kSavedFile + "Zed=1\n", ""},
        {"removed", std::nullopt, kSavedFile, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store's first view. Neither Mine nor the comment may turn up in the saved file or in
        // a warning, as both are gone from the disk by the time of the save.
        WriteIni("; mine\n[Settings]\nNumberOfObjects=42\nMine=1\n");
        std::vector<std::string> warnings;
        SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
        SettingsRecord record;
        LoadSettings(store, record, IgnoreWarning);
        ASSERT_EQ(record.NumberOfObjects, 42);
        // As an editor saves: a new file renamed over the old one.
        const QString theirs = Folder() + "/theirs.tmp";
        if (c.meanwhile) {
            ASSERT_TRUE(WriteFile(theirs, *c.meanwhile));
            // The rename puts another inode at the path, so a store that held on to the file it
            // first opened would still see the old one.
            ASSERT_EQ(rename(theirs.toLocal8Bit().constData(), IniPath().toLocal8Bit().constData()),
                      0);
        } else {
            ASSERT_TRUE(QFile::remove(IniPath()));
        }
        ASSERT_TRUE(SaveSettings(store, kSaved));
        EXPECT_EQ(ReadIni(), c.saved);
        // In the removed case nothing counts as dropped, although the first view had a comment:
        // there is no old file at the time of the save.
        if (c.dropped.empty()) {
            EXPECT_TRUE(warnings.empty()) << Joined(warnings);
        } else {
            ASSERT_EQ(warnings.size(), 1u) << Joined(warnings);
            EXPECT_NE(warnings[0].find("dropped from the old file: " + c.dropped),
                      std::string::npos)
                << warnings[0];
        }
    }
}

// The folders on the way to the file are made as needed; one that cannot be made is named
// with its cause. In a child without root's rights, for which a read-only folder is one.
TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeIsNamedWithItsCause) {
    // Done before the two obstacles are made, so that under root they stay root's, while the child
    // owns the folder around them and can make new folders there.
    GiveToChild(home_.path());
    const QString locked = home_.path() + "/locked";
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_EQ(chmod(locked.toLocal8Bit().constData(), 0555), 0);
    const QString plain = home_.path() + "/plain-file";
    ASSERT_TRUE(WriteFile(plain, "x"));
    struct Case {
        const char* name;
        QString config;
        std::string heard;
    };
    // The first case has no line about reading: a file that does not exist under a good folder is
    // an ordinary first start. A plain file in the place of a folder makes the read fail in
    // another way, so there the defaults are announced as well.
    const std::vector<Case> cases = {
        {"read-only parent", locked,
         "not saved: " + locked.toStdString() + "/Glimtuck/Glimtuck.ini cannot be written: the " +
             "folder " + locked.toStdString() + "/Glimtuck cannot be made (Permission denied)\n"},
        {"a file for a parent", plain,
         "not saved: the settings file " + plain.toStdString() +
             "/Glimtuck/Glimtuck.ini cannot be read (Not a directory); using the defaults\n" +
             plain.toStdString() + "/Glimtuck/Glimtuck.ini cannot be written: the " + "folder " +
             plain.toStdString() + "/Glimtuck cannot be made (Not a directory)\n"},
        {"parents missing", home_.path() + "/new/config", "saved\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the fork, since the child works with a copy of the environment taken at that
        // moment.
        qputenv("XDG_CONFIG_HOME", c.config.toUtf8());
        const std::string heard = InChild([] {
            std::vector<std::string> warnings;
            SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
            const Status saved = SaveSettings(store, kSaved);
            if (!saved) warnings.push_back(saved.Reason());
            return (saved ? "saved\n" : "not saved: ") + Joined(warnings);
        });
        EXPECT_EQ(heard, c.heard);
    }
    // Read by the parent, so the third case has to have left a real file behind, with both missing
    // parents made.
    EXPECT_EQ(Contents(home_.path() + "/new/config/Glimtuck/Glimtuck.ini"), kSavedFile);
}

// Only an absolute XDG_CONFIG_HOME counts; else the folder is ~/.config. Run in a folder of
// the test's own, so a relative path taken as it stands would show there.
TEST_F(SettingsStoreTest, OnlyAnAbsoluteXdgConfigHomeIsUsed) {
    const QString home = home_.path() + "/home";
    const QString cwd = home_.path() + "/cwd";
    ASSERT_TRUE(QDir().mkpath(cwd));
    // Lets the fallback be written for real without touching the home folder of the user who runs
    // the tests.
    ScopedEnv homeVariable("HOME", home.toStdString());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd));
    struct Case {
        std::optional<std::string> xdg;
        QString file;
        bool warned;
    };
    const QString fallback = home + "/.config/Glimtuck/Glimtuck.ini";
    // The tilde means something only to a shell, so ~/rel counts as relative like the others and
    // is ignored with a warning. An empty value is treated like an unset one and gets no warning.
    const std::vector<Case> cases = {
        {home_.path().toStdString() + "/xdg", home_.path() + "/xdg/Glimtuck/Glimtuck.ini", false},
        {"rel", fallback, true},
        {"./rel", fallback, true},
        {"~/rel", fallback, true},
        {"", fallback, false},
        {std::nullopt, fallback, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        // Five of the cases share the fallback file; one left by the case before would hide a save
        // that wrote nothing.
        QFile::remove(c.file);
        std::vector<std::string> warnings;
        SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
        EXPECT_EQ(QString::fromStdString(store.Location()), c.file);
        SettingsRecord record;
        LoadSettings(store, record, IgnoreWarning);
        EXPECT_TRUE(SaveSettings(store, kSaved));
        EXPECT_EQ(Contents(c.file), kSavedFile);
        EXPECT_TRUE(QDir(cwd).isEmpty()) << "written beside the program";
        // The store is built, loaded and saved in each case, yet the ignored value may be
        // mentioned only once.
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << Joined(warnings);
        if (c.warned) {
            EXPECT_EQ(warnings[0],
                      "XDG_CONFIG_HOME is \"" + *c.xdg + "\", not an absolute path; ignoring it");
        }
    }
    // Leaves the folder before the fixture removes it, so later tests do not run in a folder that
    // is gone.
    QDir::setCurrent(previous);
}

// A relative HOME is no home folder: the user database's is used, never the current folder.
TEST_F(SettingsStoreTest, ARelativeHomeCountsAsNone) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string expected = std::string(user->pw_dir) + "/.config/Glimtuck/Glimtuck.ini";
    const QString cwd = home_.path() + "/cwd";
    ASSERT_TRUE(QDir().mkpath(cwd));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd));
    ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
    for (const char* home : {"relhome", "./relhome", "~"}) {
        SCOPED_TRACE(home);
        ScopedEnv variable("HOME", std::string(home));
        std::vector<std::string> warnings;
        SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
        // Only where it is: the test writes nothing outside its own folder.
        EXPECT_EQ(store.Location(), expected);
        EXPECT_EQ(store.ReadFailure().find("relhome"), std::string::npos);
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings[0], "HOME is \"" + std::string(home) +
                                   "\", not an absolute path; using the user database's home "
                                   "folder");
        EXPECT_TRUE(QDir(cwd).isEmpty());
    }
    QDir::setCurrent(previous);
}

// With no HOME and no XDG_CONFIG_HOME, the home folder is the one the user database names.
TEST_F(SettingsStoreTest, WithoutHomeTheUserDatabasesHomeFolderIsUsed) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // getpwuid returns memory that a later call may overwrite, so the folder's name is copied at
    // once.
    const std::string expected = std::string(user->pw_dir) + "/.config/Glimtuck/Glimtuck.ini";
    ScopedEnv home("HOME", std::nullopt);
    ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
    // Only where it is: the test writes nothing outside its own folder.
    EXPECT_EQ(SettingsStore(IgnoreWarning).Location(), expected);
}

// A user the database does not know, without HOME: nowhere to keep the settings. The defaults
// and a line at the start; a save fails, says why and keeps the dialog open.
TEST_F(SettingsStoreTest, WithNoHomeFolderAnywhereTheDefaultsAndASaveFailsClearly) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become a user the database does not know";
    // Counts up from an arbitrary id to the first one without an entry, since a fixed number could
    // belong to someone on a given machine.
    uid_t stranger = 54321;
    while (getpwuid(stranger) != nullptr)
        ++stranger;
    // Both are unset before the fork, so the child starts without them, and both come back when
    // the test ends.
    ScopedEnv home("HOME", std::nullopt);
    ScopedEnv xdg("XDG_CONFIG_HOME", std::nullopt);
    const std::string heard = InChild(
        [] {
            std::vector<std::string> warnings;
            SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
            Variables variables;
            // A value that is not the default of 100, so the comparison below shows that the load
            // really wrote the defaults and did not just leave the record alone.
            variables.SaverSettings.NumberOfObjects = 7;
            LoadSettings(store, variables.SaverSettings, IgnoreWarning);
            std::string heard =
                variables.SaverSettings == DefaultSettings() ? "defaults\n" : "not the defaults\n";
            const Status saved = SaveSettings(store, kSaved);
            heard += saved ? "saved\n" : "not saved\n";
            // Added after the line from the load, so the text sent back keeps the order in which a
            // user would meet the messages.
            if (!saved) warnings.push_back(saved.Reason());
            heard += Joined(warnings);
            // The dialog's OK, as the user meets it.
            frmSettings dialog(
                variables, store, [&] { heard += "ended\n"; },
                [&](const std::string& line) { heard += line + "\n"; });
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog)) return heard + "no dialog\n";
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK")),
                              Qt::LeftButton);
            // Needs both the open dialog and its box. With the box absent the text lacks its last
            // lines, and a dialog that ended would add "ended"; either one fails the comparison.
            if (dialog.isVisible() && dialog.SaveErrorBox() != nullptr)
                heard += "box: " + dialog.SaveErrorBox()->text().toStdString() + "\n";
            return heard;
        },
        stranger);
    // The same reason is expected three times: at the load with the defaults, at the direct save,
    // and again when the dialog's OK tries to save.
    const std::string nowhere =
        "there is nowhere to keep the settings: HOME is not set and the user database names no "
        "home folder for user " +
        std::to_string(stranger);
    // With no folder to name, the place is shown in its general form together with the cause. It
    // is a text for the reader, not a path that could be opened.
    const std::string location =
        "~/.config/Glimtuck/Glimtuck.ini (no home folder: HOME is not set and the user database "
        "names none)";
    // The whole transcript is compared, so an extra line, a repeated warning or another order
    // fails just as a missing one does.
    EXPECT_EQ(heard, "defaults\nnot saved\n" + nowhere + "; using the defaults\n" + nowhere +
                         "; not saving\n" +
                         // The dialog's OK: the store's reason, then where it tried to save.
                         nowhere + "; not saving\n" + "the settings could not be saved to " +
                         location + "\n" + "box: The settings could not be saved to\n" + location +
                         "\n\nCheck that this folder and file can be written, then press OK "
                         "again, or press Cancel to leave without saving.\n");
}
