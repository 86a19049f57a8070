// Chooses a display platform Qt can start, before the application object exists.
#include "program/DisplayPlatform.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QSet>
#include <QStringList>
#include <cstring>

#include "linux/DisplayPlatform.h"

namespace {

// The keys of the platform plugins in every folder Qt would search; read from the plugins'
// metadata, without loading them.
QSet<QString> InstalledPlatforms() {
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                        QStringLiteral("/platforms")};
    for (const QString& path :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    QSet<QString> keys;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            for (const QJsonValue key : meta.value(QStringLiteral("MetaData"))
                                            .toObject()
                                            .value(QStringLiteral("Keys"))
                                            .toArray())
                keys.insert(key.toString().toLower());
        }
    }
    return keys;
}

bool XDisplayAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

// WAYLAND_DISPLAY is a socket name in XDG_RUNTIME_DIR, or an absolute path.
bool WaylandDisplayAnswers() {
    QString path = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (!path.startsWith(QLatin1Char('/')))
        path = qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + path;
    const QByteArray bytes = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (bytes.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

}  // namespace

Outcome<std::string> UsableDisplayPlatforms() {
    DisplaySession session;
    session.requested = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    session.x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    session.wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    session.waylandSession = qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland");

    const std::vector<std::string> candidates = PlatformCandidates(session);
    if (candidates.empty())
        return Outcome<std::string>::Failure(
            !session.requested.empty()
                ? "no display to show on (QT_QPA_PLATFORM names no platform)"
                : "no display to show on (neither DISPLAY nor WAYLAND_DISPLAY is set)");

    const QSet<QString> installed = InstalledPlatforms();
    std::string usable;
    std::string reasons;
    for (const std::string& entry : candidates) {
        const std::string name(PlatformName(entry));
        std::string problem;
        if (!installed.contains(QString::fromStdString(name).toLower()))
            problem = "Qt's " + name + " platform plugin is not installed";
        else if (name == "xcb" && !XDisplayAnswers())
            problem = "cannot connect to the X display \"" +
                      qEnvironmentVariable("DISPLAY").toStdString() + "\"";
        else if (name.starts_with("wayland") && !WaylandDisplayAnswers())
            problem = "cannot reach the Wayland display \"" +
                      qEnvironmentVariable("WAYLAND_DISPLAY").toStdString() + "\"";
        if (problem.empty()) {
            usable += (usable.empty() ? "" : ";") + entry;
        } else {
            reasons += (reasons.empty() ? "" : "; ") + problem;
        }
    }
    if (usable.empty())
        return Outcome<std::string>::Failure("no display to show on (" + reasons + ")");
    return usable;
}
