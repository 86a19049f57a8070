// Loads the application icon from the resources compiled into glimtuck_ui.
#include "qt/app/ApplicationIcon.h"

#include <QPixmap>
#include <cstdio>

// The resources live in a static library: reference them so the linker keeps them.
static void InitResources() {
    Q_INIT_RESOURCE(glimtuck);
}

QImage ApplicationIconImage() {
    InitResources();
    QImage image(QStringLiteral(":/glimtuck/glimtuck.png"));
    if (image.isNull()) std::fprintf(stderr, "glimtuck: the application icon is missing\n");
    return image;
}

QIcon ApplicationIcon() {
    const QImage image = ApplicationIconImage();
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}
