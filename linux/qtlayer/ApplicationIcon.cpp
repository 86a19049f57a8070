// Loads the application icon from the resources compiled into glimtuck_ui.
#include "qtlayer/ApplicationIcon.h"

#include <QPixmap>

// The resources live in a static library: reference them so the linker keeps them.
static void InitResources() {
    Q_INIT_RESOURCE(glimtuck);
}

QImage ApplicationIconImage(const WarningSink& warn) {
    InitResources();
    QImage image(QStringLiteral(":/glimtuck/glimtuck.png"));
    if (image.isNull()) warn("the application icon is missing");
    return image;
}

QIcon ApplicationIcon(const WarningSink& warn) {
    const QImage image = ApplicationIconImage(warn);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
