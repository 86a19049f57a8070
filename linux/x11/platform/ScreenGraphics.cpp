// The graphics layer's handles, bitmaps and pictures over QScreen's copy of the screen and the
// X server's own.
#include "x11/platform/ScreenGraphics.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "qtlayer/ScreenMetrics.h"
#include "x11/platform/DesktopArea.h"
#include "x11/platform/Picture.h"

namespace {

QImage::Format DisplayFormat(const QScreen* screen) {
    switch (screen != nullptr ? screen->depth() : 24) {
        case 8:
            return QImage::Format_Indexed8;
        case 15:
            return QImage::Format_RGB555;
        case 16:
            return QImage::Format_RGB16;
        default:
            return QImage::Format_RGB32;
    }
}

}  // namespace

ScreenGraphics::ScreenGraphics(QScreen* screen)
    : screen_(screen != nullptr ? screen : QGuiApplication::primaryScreen()) {
    desktop_ = objects_.Add(DesktopWindow{});
    stockBitmap_ = objects_.Add(Bitmap{QSize(1, 1), 1.0, QImage::Format_Mono, {}});
    stockPalette_ = objects_.Add(Palette{});
}

ScreenGraphics::~ScreenGraphics() = default;

bool ScreenGraphics::IsStock(GraphicsHandle handle) const {
    return handle == stockBitmap_ || handle == stockPalette_ || handle == desktop_;
}

bool ScreenGraphics::IsDc(GraphicsHandle handle) {
    return objects_.Find<WindowDc>(handle) != nullptr || objects_.Find<MemoryDc>(handle) != nullptr;
}

bool ScreenGraphics::Fail(std::string why) {
    if (firstError_) firstError_ = Status::Failure(std::move(why));
    return false;
}

GraphicsHandle ScreenGraphics::GetDesktopWindow() {
    return desktop_;
}

ScreenTwips ScreenGraphics::Screen() {
    // The whole X screen, every monitor beside this one included.
    const ScreenMetrics metrics = DesktopAreaMetrics(screen_);
    return ScreenTwips{metrics.WidthTwips(), metrics.HeightTwips(), metrics.scale.TwipsPerPixelX(),
                       metrics.scale.TwipsPerPixelY()};
}

GraphicsHandle ScreenGraphics::GetWindowDC(GraphicsHandle window) {
    if (window != desktop_) return kNoHandle;  // only the desktop's context is offered
    return objects_.Add(WindowDc{window});
}

GraphicsHandle ScreenGraphics::CreateCompatibleDC(GraphicsHandle dc) {
    if (dc != kNoHandle && !IsDc(dc)) return kNoHandle;
    return objects_.Add(MemoryDc{stockBitmap_, stockPalette_});
}

GraphicsHandle ScreenGraphics::CreateCompatibleBitmap(GraphicsHandle dc, std::int32_t width,
                                                      std::int32_t height) {
    if (!IsDc(dc)) return kNoHandle;
    if (width <= 0 || height <= 0) {
        Fail("the screen reports no size");
        return kNoHandle;
    }
    // Sizes come in the toolkit's pixels; the bitmap holds every device pixel behind them.
    const qreal ratio = screen_ != nullptr ? screen_->devicePixelRatio() : 1.0;
    const QSize deviceSize(qRound(width * ratio), qRound(height * ratio));
    return objects_.Add(Bitmap{deviceSize, ratio, DisplayFormat(screen_), {}});
}

GraphicsHandle ScreenGraphics::SelectObject(GraphicsHandle dc, GraphicsHandle object) {
    MemoryDc* memory = objects_.Find<MemoryDc>(dc);
    if (memory == nullptr || objects_.Find<Bitmap>(object) == nullptr) return kNoHandle;
    return std::exchange(memory->bitmap, object);
}

std::int32_t ScreenGraphics::GetDeviceCaps(GraphicsHandle dc, std::int32_t index) {
    if (!IsDc(dc)) return 0;
    switch (index) {
        case kRasterCaps:
            return kRcBitBlt | (server_.PaletteDisplay() ? kRcPalette : 0);
        case kSizePalette:
            return server_.PaletteDisplay() ? server_.PaletteSize() : 0;
        default:
            return 0;
    }
}

std::uint32_t ScreenGraphics::GetSystemPaletteEntries(GraphicsHandle dc, std::uint32_t start,
                                                      std::uint32_t count, PaletteEntry* entries) {
    if (objects_.Find<WindowDc>(dc) == nullptr || entries == nullptr) return 0;
    return server_.PaletteEntries(start, count, entries);
}

GraphicsHandle ScreenGraphics::CreatePalette(const LogicalPalette& palette) {
    Palette copy;
    const int n = std::min<int>(palette.numberOfEntries, kSystemPaletteEntries);
    copy.colours.reserve(n);
    for (int i = 0; i < n; ++i) {
        const PaletteEntry& e = palette.entries[size_t(i)];
        copy.colours.push_back(qRgb(e.red, e.green, e.blue));
    }
    return objects_.Add(std::move(copy));
}

GraphicsHandle ScreenGraphics::SelectPalette(GraphicsHandle dc, GraphicsHandle palette, bool) {
    MemoryDc* memory = objects_.Find<MemoryDc>(dc);
    if (memory == nullptr || objects_.Find<Palette>(palette) == nullptr) return kNoHandle;
    return std::exchange(memory->palette, palette);
}

std::uint32_t ScreenGraphics::RealizePalette(GraphicsHandle dc) {
    // The copy keeps the server's pixel values; nothing is mapped here.
    const MemoryDc* memory = objects_.Find<MemoryDc>(dc);
    const Palette* palette = memory != nullptr ? objects_.Find<Palette>(memory->palette) : nullptr;
    return palette != nullptr ? std::uint32_t(palette->colours.size()) : 0;
}

bool ScreenGraphics::BitBlt(GraphicsHandle destination, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height, GraphicsHandle source,
                            std::int32_t sourceX, std::int32_t sourceY, std::uint32_t operation) {
    const MemoryDc* memory = objects_.Find<MemoryDc>(destination);
    Bitmap* bitmap = memory != nullptr && !IsStock(memory->bitmap)
                         ? objects_.Find<Bitmap>(memory->bitmap)
                         : nullptr;
    if (bitmap == nullptr || objects_.Find<WindowDc>(source) == nullptr) return false;
    if (operation != kSrcCopy) return Fail("only plain copies of the screen are supported");
    if (width <= 0 || height <= 0) return true;
    Outcome<QImage> copy =
        CopyOfScreen(sourceX, sourceY, width, height, objects_.Find<Palette>(memory->palette));
    if (!copy) return Fail(copy.Reason());
    const Status placed = PlaceInto(*bitmap, std::move(copy).Value(), x, y);
    if (!placed) return Fail(placed.Reason());
    return true;
}

Outcome<QImage> ScreenGraphics::CopyOfScreen(std::int32_t x, std::int32_t y, std::int32_t width,
                                             std::int32_t height, const Palette* palette) const {
    using Copy = Outcome<QImage>;
    if (screen_ == nullptr) return Copy::Failure("there is no screen");
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        return Copy::Failure("a Wayland session does not let programs copy the screen");
    }
    // Qt has no copy of an 8-bit screen: the server's own pixels, then, as they are.
    if (server_.IndexedPixels()) {
        Copy indexes = server_.IndexCopy(x, y, width, height);
        if (!indexes) return indexes;
        QImage image = std::move(indexes).Value();
        // The pixels stay the server's palette indexes; the copied palette says what they show.
        if (palette != nullptr && !palette->colours.isEmpty())
            image.setColorTable(palette->colours);
        return image;
    }
    if (QImage image = server_.RgbCopy(*screen_, x, y, width, height); !image.isNull()) {
        return image;
    }
    const QPixmap grab = screen_->grabWindow(0, x, y, width, height);
    if (grab.isNull()) {
        return Copy::Failure("the platform \"" + QGuiApplication::platformName().toStdString() +
                             "\" gave no copy of the screen");
    }
    return grab.toImage();  // shares the grab's pixels; the pixmap goes at once
}

Status ScreenGraphics::PlaceInto(Bitmap& bitmap, QImage copy, std::int32_t x, std::int32_t y) {
    if (x == 0 && y == 0 && bitmap.pixels.isNull() && copy.size() == bitmap.deviceSize) {
        // The whole bitmap: take the platform's pixels as they are.
        copy.setDevicePixelRatio(bitmap.ratio);
        bitmap.format = copy.format();
        bitmap.pixels = std::move(copy);
        return Succeeded();
    }
    if (bitmap.pixels.isNull()) {
        bitmap.pixels = QImage(bitmap.deviceSize, bitmap.format);
        if (bitmap.pixels.isNull()) {
            return Status::Failure("there is not enough memory for a copy of the screen");
        }
        bitmap.pixels.setDevicePixelRatio(bitmap.ratio);
        bitmap.pixels.fill(0);
    }
    if (bitmap.pixels.format() == QImage::Format_Indexed8) {
        // No painter works on palette indexes: copy the rows that fit.
        if (copy.format() != QImage::Format_Indexed8) {
            return Status::Failure("the screen's copy holds colours, not the palette's indexes");
        }
        const QRect target = QRect(QPoint(x, y), copy.size()) & bitmap.pixels.rect();
        for (int row = target.top(); row <= target.bottom(); ++row) {
            std::memcpy(bitmap.pixels.scanLine(row) + target.left(),
                        copy.constScanLine(row - y) + (target.left() - x), size_t(target.width()));
        }
        bitmap.pixels.setColorTable(copy.colorTable());
        return Succeeded();
    }
    QPainter painter(&bitmap.pixels);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), copy);
    return Succeeded();
}

bool ScreenGraphics::DeleteDC(GraphicsHandle dc) {
    if (objects_.Find<MemoryDc>(dc) == nullptr) return false;
    objects_.Erase(dc);
    return true;
}

int ScreenGraphics::ReleaseDC(GraphicsHandle window, GraphicsHandle dc) {
    const WindowDc* context = objects_.Find<WindowDc>(dc);
    if (context == nullptr || context->window != window) return 0;
    objects_.Erase(dc);
    return 1;
}

PictureRef ScreenGraphics::OleCreatePictureIndirect(const PictureDescription& description,
                                                    const InterfaceId& iid, bool own) {
    if (description.size != sizeof(PictureDescription) ||
        description.pictureType != kPictureTypeBitmap ||
        !(iid == kIidIDispatch || iid == kIidIPictureDisp)) {
        return nullptr;
    }
    Bitmap* bitmap =
        IsStock(description.bitmap) ? nullptr : objects_.Find<Bitmap>(description.bitmap);
    const Palette* palette =
        IsStock(description.palette) ? nullptr : objects_.Find<Palette>(description.palette);
    if (bitmap == nullptr || bitmap->pixels.isNull()) {
        Fail("nothing was copied from the screen");
        return nullptr;
    }
    QVector<QRgb> colours = palette != nullptr ? palette->colours : QVector<QRgb>{};
    auto picture = std::make_shared<const Picture>(own ? std::move(bitmap->pixels) : bitmap->pixels,
                                                   std::move(colours));
    if (own) {
        objects_.Erase(description.bitmap);
        if (palette != nullptr) objects_.Erase(description.palette);
    }
    return picture;
}

PictureRef ScreenGraphics::QueryInterface(const PictureRef& object, const InterfaceId& iid) {
    if (iid == kIidIPictureDisp || iid == kIidIDispatch) return object;
    return nullptr;
}
