// The settings store on a real INI file in a temporary XDG_CONFIG_HOME.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "FailingWrites.h"
#include "qt/app/SettingsStore.h"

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
    QTemporaryDir home_;
};

SettingsTexts Texts(const char* first) {
    return {first, "3", "20", "950", "30", "150", "254", "0", "102"};
}

}  // namespace

TEST_F(SettingsStoreTest, LivesUnderXdgConfigHomeAndRoundTrips) {
    SettingsStore store;
    EXPECT_EQ(QString::fromStdString(store.Location()), IniPath());
    ASSERT_TRUE(SaveSettings(store, Texts("1")));
    EXPECT_TRUE(ReadIni().contains("[Settings]"));
    EXPECT_TRUE(ReadIni().contains("NumberOfObjects=150"));

    SettingsStore again;
    SettingsRecord record;
    LoadSettings(again, record, nullptr);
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
    SettingsStore store;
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
        SettingsStore store;
        saved = SaveSettings(store, Texts("0"));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadIni(), before);
}
