// QSettings in INI format, user scope; it writes through a temporary file and a rename.
#include "qt/app/SettingsStore.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace {

const QString kOrganisation = QStringLiteral("Glimtuck");
const QString kApplication = QStringLiteral("Glimtuck");
const QString kGroup = QStringLiteral("Settings");

QString GroupKey(std::string_view key) {
    return kGroup + QLatin1Char('/') + QString::fromUtf8(key.data(), qsizetype(key.size()));
}

std::unique_ptr<QSettings> OpenSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganisation,
                                       kApplication);
}

}  // namespace

SettingsStore::SettingsStore() : settings_(OpenSettings()) {}

QSettings& SettingsStore::Settings() {
    if (reopen_) {
        settings_.reset();
        settings_ = OpenSettings();
        reopen_ = false;
    }
    return *settings_;
}

std::optional<std::string> SettingsStore::Read(std::string_view key) {
    const QString groupKey = GroupKey(key);
    if (!Settings().contains(groupKey)) return std::nullopt;
    const QVariant value = Settings().value(groupKey);
    // An INI value with commas reads back as a list; keep it as the text the file holds.
    if (value.userType() == QMetaType::QStringList) {
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    }
    return value.toString().toStdString();
}

void SettingsStore::Write(std::string_view key, std::string_view text) {
    Settings().setValue(GroupKey(key), QString::fromUtf8(text.data(), qsizetype(text.size())));
}

bool SettingsStore::Commit() {
    QSettings& settings = Settings();
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    reopen_ = true;
    return false;
}

std::string SettingsStore::Location() const {
    return settings_->fileName().toStdString();
}
