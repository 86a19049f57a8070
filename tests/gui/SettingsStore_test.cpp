// The settings store on a real INI file in a temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <fcntl.h>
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
#include <functional>

#include "FailingWrites.h"
#include "Warnings.h"
#include "app/Variables.h"
#include "qt/app/SettingsStore.h"
#include "qt/settings/frmSettings.h"

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
        QStandardPaths::setTestModeEnabled(false);
    }
    QString IniPath() const { return home_.path() + "/Glimtuck/Glimtuck.ini"; }
    void WriteIni(const QByteArray& text) {
        QDir().mkpath(home_.path() + "/Glimtuck");
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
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
const QByteArray kSavedFile =
    "[Settings]\nDesktopBackground=1\nJumpSpeed=20\nNumberOfObjects=150\nObjectSize=30\n"
    "ObjectTint=3\nOverallSpeed=950\nRGBColorB=102\nRGBColorG=0\nRGBColorR=254\n";

struct FileIdentity {
    mode_t mode = 0;
    dev_t rdev = 0;
    ino_t inode = 0;
    off_t size = 0;
    bool operator==(const FileIdentity&) const = default;
};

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

const QByteArray kStored = "[Settings]\nNumberOfObjects=42\n";

bool WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

bool Link(const QString& target, const QString& link) {
    return symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()) == 0;
}

QString Make(bool ok, const QString& path) {
    return ok ? path : QString();
}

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
         return Make(mknod(node.toLocal8Bit().constData(), S_IFCHR | 0644, makedev(1, 3)) == 0 &&
                         Link(node, ini),
                     node);
     },
     false, false},
    {"FIFO",
     [](const QString&, const QString& ini) {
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
         QByteArray text = kStored;
         while (text.size() <= int(kLargestSettingsFile))
             text += "; padding padding padding padding padding padding padding padding\n";
         return Make(WriteFile(ini, text), ini);
     },
     false, true},
};

SettingsTexts Texts(const char* first) {
    return {first, "3", "20", "950", "30", "150", "254", "0", "102"};
}

}  // namespace

TEST_F(SettingsStoreTest, LivesUnderXdgConfigHomeAndRoundTrips) {
    SettingsStore store(IgnoreWarning);
    EXPECT_EQ(QString::fromStdString(store.Location()), IniPath());
    ASSERT_TRUE(SaveSettings(store, Texts("1")));
    EXPECT_TRUE(ReadIni().contains("[Settings]"));
    EXPECT_TRUE(ReadIni().contains("NumberOfObjects=150"));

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
    EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(SettingsStoreTest, AFailedSaveIsReportedAndLeavesTheOldFileWhole) {
    WriteIni("[Settings]\nNumberOfObjects=42\n");
    const QByteArray before = ReadIni();
    bool saved = true;
    {
        FailingWrites failing;
        ASSERT_TRUE(failing.Active());
        SettingsStore store(IgnoreWarning);
        saved = SaveSettings(store, Texts("0"));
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
        if (QFileInfo(made).isFile()) {
            ASSERT_TRUE(QFile::setPermissions(
                made, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        const auto linkBefore = Identity(ini, false);
        const auto before = Identity(made, true);

        std::vector<std::string> warnings;
        SettingsStore store([&](const std::string& line) { warnings.push_back(line); });
        SettingsRecord record;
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
        EXPECT_EQ(SaveSettings(store, kSaved), target.saves);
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
    ASSERT_EQ(chmod(home_.path().toLocal8Bit().constData(), 0755), 0);
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        constexpr uid_t kNobody = 65534;
        if (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0)
            _exit(2);
        std::string heard;
        SettingsStore store([&](const std::string& line) { heard += line + "\n"; });
        SettingsRecord record;
        LoadSettings(store, record, IgnoreWarning);
        heard += "NumberOfObjects=" + std::to_string(record.NumberOfObjects) + "\n";
        _exit(write(fds[1], heard.data(), heard.size()) == ssize_t(heard.size()) ? 0 : 3);
    }
    close(fds[1]);
    std::string heard;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        heard.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(heard, "the settings file " + IniPath().toStdString() +
                         " cannot be read (Permission denied); using the defaults\n"
                         "NumberOfObjects=100\n");
}

// What the old file held beyond the settings does not make a save look failed.
TEST_F(SettingsStoreTest, AMalformedOldFileIsReplacedWholeAndWhatWasDroppedIsSaidOnce) {
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"comment", "# mine\n[Settings]\nNumberOfObjects=42\n"},
        {"byte-order mark", "\xEF\xBB\xBF[Settings]\nNumberOfObjects=42\n"},
        {"NUL byte", QByteArray("[Settings]\nNumberOfObjects=42\nJunk\0=1\n", 38)},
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
