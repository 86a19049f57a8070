// The graphics layer over QScreen's copy of the screen and the X server's colormap.
#include "qt/platform/ScreenGraphics.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "qt/platform/DesktopArea.h"
#include "qt/platform/Picture.h"
#include "qt/platform/ScreenMetrics.h"

namespace {

constexpr int kColourShift = 8;  // X colours are 16 bits a channel
constexpr int kPaletteDepth = 8;
constexpr uint32_t kRedMask = 0xff0000;
constexpr uint32_t kGreenMask = 0xff00;
constexpr uint32_t kBlueMask = 0xff;
constexpr uint32_t kOpaque = 0xff000000;
constexpr int kWordBits = 32;
// Each strip of the screen's copy comes in a reply of about this size, so the whole reply and
// the whole image never exist at once.
constexpr size_t kStripBytes = 256 * 1024;

// Emulates a small handle-based graphics API, so a caller can copy the screen through a fixed
// sequence of calls. Every context, bitmap and palette lives in one handle table, and a memory
// context only names the bitmap and palette selected into it. The usual order is a window context,
// a memory context, a bitmap and perhaps a palette selected into it, BitBlt, then
// OleCreatePictureIndirect, which turns the bitmap's pixels into a Picture. BitBlt gets pixels
// from CopyOfScreen and stores them with PlaceInto. Calls answer failure with an empty handle,
// zero or false, and some also leave a reason in the first error.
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

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

}  // namespace

ScreenGraphics::ScreenGraphics(QScreen* screen)
    : screen_(screen != nullptr ? screen : QGuiApplication::primaryScreen()) {
    desktop_ = Add(DesktopWindow{});
    stockBitmap_ = Add(Bitmap{QSize(1, 1), 1.0, QImage::Format_Mono, {}});
    stockPalette_ = Add(Palette{});

    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    connection_ = x11->connection();
    // X servers of today have one screen, however many monitors it spans.
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    if (root == nullptr) return;
    rootWindow_ = root->root;
    rootDepth_ = root->root_depth;
    for (auto depths = xcb_screen_allowed_depths_iterator(root); depths.rem != 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0;
             xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t* visual = visuals.data;
            if (visual->visual_id != root->root_visual) continue;
            rgbVisual_ = (visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                          visual->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) &&
                         visual->red_mask == kRedMask && visual->green_mask == kGreenMask &&
                         visual->blue_mask == kBlueMask;
            if (visual->_class == XCB_VISUAL_CLASS_PSEUDO_COLOR ||
                visual->_class == XCB_VISUAL_CLASS_GRAY_SCALE) {
                paletteDisplay_ = true;
                paletteSize_ = visual->colormap_entries;
                colormap_ = root->default_colormap;
            }
            return;
        }
    }
}

ScreenGraphics::~ScreenGraphics() = default;

template <class T>
T* ScreenGraphics::Find(GraphicsHandle handle) {
    const auto found = objects_.find(handle);
    return found == objects_.end() ? nullptr : std::get_if<T>(&found->second);
}

GraphicsHandle ScreenGraphics::Add(Object object) {
    // Handles are never reused within one layer, so a stale one finds nothing.
    const GraphicsHandle handle = next_++;
    objects_.emplace(handle, std::move(object));
    return handle;
}

// Stock objects are shared by the memory contexts, so BitBlt does not draw into them and
// OleCreatePictureIndirect neither wraps nor erases them.
bool ScreenGraphics::IsStock(GraphicsHandle handle) const {
    return handle == stockBitmap_ || handle == stockPalette_ || handle == desktop_;
}

void ScreenGraphics::Fail(std::string why) {
    if (failure_.empty()) failure_ = std::move(why);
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
    return Add(WindowDc{window});
}

GraphicsHandle ScreenGraphics::CreateCompatibleDC(GraphicsHandle dc) {
    if (dc != kNoHandle && Find<WindowDc>(dc) == nullptr && Find<MemoryDc>(dc) == nullptr) {
        return kNoHandle;
    }
    return Add(MemoryDc{stockBitmap_, stockPalette_});
}

GraphicsHandle ScreenGraphics::CreateCompatibleBitmap(GraphicsHandle dc, std::int32_t width,
                                                      std::int32_t height) {
    if (Find<WindowDc>(dc) == nullptr && Find<MemoryDc>(dc) == nullptr) return kNoHandle;
    if (width <= 0 || height <= 0) {
        Fail("the screen reports no size");
        return kNoHandle;
    }
    // Sizes come in the toolkit's pixels; the bitmap holds every device pixel behind them.
    const qreal ratio = screen_ != nullptr ? screen_->devicePixelRatio() : 1.0;
    const QSize deviceSize(qRound(width * ratio), qRound(height * ratio));
    return Add(Bitmap{deviceSize, ratio, DisplayFormat(screen_), {}});
}

GraphicsHandle ScreenGraphics::SelectObject(GraphicsHandle dc, GraphicsHandle object) {
    MemoryDc* memory = Find<MemoryDc>(dc);
    if (memory == nullptr || Find<Bitmap>(object) == nullptr) return kNoHandle;
    return std::exchange(memory->bitmap, object);
}

std::int32_t ScreenGraphics::GetDeviceCaps(GraphicsHandle dc, std::int32_t index) {
    if (Find<WindowDc>(dc) == nullptr && Find<MemoryDc>(dc) == nullptr) return 0;
    switch (index) {
        case kRasterCaps:
            return kRcBitBlt | (paletteDisplay_ ? kRcPalette : 0);
        case kSizePalette:
            return paletteDisplay_ ? paletteSize_ : 0;
        default:
            return 0;
    }
}

std::uint32_t ScreenGraphics::GetSystemPaletteEntries(GraphicsHandle dc, std::uint32_t start,
                                                      std::uint32_t count, PaletteEntry* entries) {
    if (Find<WindowDc>(dc) == nullptr || entries == nullptr || !paletteDisplay_ ||
        connection_ == nullptr || start >= std::uint32_t(paletteSize_)) {
        return 0;
    }
    const std::uint32_t n = std::min(count, std::uint32_t(paletteSize_) - start);
    std::vector<std::uint32_t> pixels(n);
    for (std::uint32_t i = 0; i < n; ++i)
        pixels[i] = start + i;
    const auto cookie = xcb_query_colors(connection_, colormap_, n, pixels.data());
    const std::unique_ptr<xcb_query_colors_reply_t, FreeReply> reply(
        xcb_query_colors_reply(connection_, cookie, nullptr));
    if (!reply) return 0;
    const xcb_rgb_t* colours = xcb_query_colors_colors(reply.get());
    const std::uint32_t got =
        std::min<std::uint32_t>(n, std::uint32_t(xcb_query_colors_colors_length(reply.get())));
    for (std::uint32_t i = 0; i < got; ++i) {
        entries[i] = PaletteEntry{std::uint8_t(colours[i].red >> kColourShift),
                                  std::uint8_t(colours[i].green >> kColourShift),
                                  std::uint8_t(colours[i].blue >> kColourShift), 0};
    }
    return got;
}

GraphicsHandle ScreenGraphics::CreatePalette(const LogicalPalette& palette) {
    Palette copy;
    const int n = std::min<int>(palette.numberOfEntries, kSystemPaletteEntries);
    copy.colours.reserve(n);
    for (int i = 0; i < n; ++i) {
        const PaletteEntry& e = palette.entries[size_t(i)];
        copy.colours.push_back(qRgb(e.red, e.green, e.blue));
    }
    return Add(std::move(copy));
}

GraphicsHandle ScreenGraphics::SelectPalette(GraphicsHandle dc, GraphicsHandle palette, bool) {
    MemoryDc* memory = Find<MemoryDc>(dc);
    if (memory == nullptr || Find<Palette>(palette) == nullptr) return kNoHandle;
    return std::exchange(memory->palette, palette);
}

std::uint32_t ScreenGraphics::RealizePalette(GraphicsHandle dc) {
    // The copy keeps the server's pixel values; nothing is mapped here.
    const MemoryDc* memory = Find<MemoryDc>(dc);
    const Palette* palette = memory != nullptr ? Find<Palette>(memory->palette) : nullptr;
    return palette != nullptr ? std::uint32_t(palette->colours.size()) : 0;
}

bool ScreenGraphics::BitBlt(GraphicsHandle destination, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height, GraphicsHandle source,
                            std::int32_t sourceX, std::int32_t sourceY, std::uint32_t operation) {
    const MemoryDc* memory = Find<MemoryDc>(destination);
    Bitmap* bitmap =
        memory != nullptr && !IsStock(memory->bitmap) ? Find<Bitmap>(memory->bitmap) : nullptr;
    if (bitmap == nullptr || Find<WindowDc>(source) == nullptr) return false;
    if (operation != kSrcCopy) {
        Fail("only plain copies of the screen are supported");
        return false;
    }
    if (width <= 0 || height <= 0) return true;
    if (screen_ == nullptr) {
        Fail("there is no screen");
        return false;
    }
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        Fail("a Wayland session does not let programs copy the screen");
        return false;
    }

    // Qt has no copy of an 8-bit screen: the server's own pixels, then, as they are.
    const bool indexed = paletteDisplay_ && rootDepth_ == kPaletteDepth;
    QImage copy = indexed ? CopyPaletteScreen(sourceX, sourceY, width, height) : QImage();
    if (indexed) {
        if (copy.isNull()) {
            Fail("the X server gave no copy of the screen");
            return false;
        }
        // The pixels stay the server's palette indexes; the copied palette says what they show.
        const Palette* palette = Find<Palette>(memory->palette);
        if (palette != nullptr && !palette->colours.isEmpty()) copy.setColorTable(palette->colours);
    } else {
        copy = CopyRgbScreen(sourceX, sourceY, width, height);
    }
    if (!indexed && copy.isNull()) {
        const QPixmap grab = screen_->grabWindow(0, sourceX, sourceY, width, height);
        if (grab.isNull()) {
            Fail("the platform \"" + QGuiApplication::platformName().toStdString() +
                 "\" gave no copy of the screen");
            return false;
        }
        copy = grab.toImage();  // shares the grab's pixels; the pixmap goes at once
    }

    if (x == 0 && y == 0 && bitmap->pixels.isNull() && copy.size() == bitmap->deviceSize) {
        // The whole bitmap: take the platform's pixels as they are.
        copy.setDevicePixelRatio(bitmap->ratio);
        bitmap->format = copy.format();
        bitmap->pixels = std::move(copy);
        return true;
    }
    if (bitmap->pixels.isNull()) {
        bitmap->pixels = QImage(bitmap->deviceSize, bitmap->format);
        if (bitmap->pixels.isNull()) {
            Fail("there is not enough memory for a copy of the screen");
            return false;
        }
        bitmap->pixels.setDevicePixelRatio(bitmap->ratio);
        bitmap->pixels.fill(0);
    }
    if (bitmap->pixels.format() == QImage::Format_Indexed8) {
        // No painter works on palette indexes: copy the rows that fit.
        if (copy.format() != QImage::Format_Indexed8) return false;
        const QRect target = QRect(QPoint(x, y), copy.size()) & bitmap->pixels.rect();
        for (int row = target.top(); row <= target.bottom(); ++row) {
            std::memcpy(bitmap->pixels.scanLine(row) + target.left(),
                        copy.constScanLine(row - y) + (target.left() - x), size_t(target.width()));
        }
        bitmap->pixels.setColorTable(copy.colorTable());
        return true;
    }
    QPainter painter(&bitmap->pixels);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), copy);
    return true;
}

QImage ScreenGraphics::CopyPaletteScreen(std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height) const {
    if (connection_ == nullptr || rootWindow_ == 0) return {};
    const auto cookie =
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, rootWindow_, std::int16_t(x),
                      std::int16_t(y), std::uint16_t(width), std::uint16_t(height), ~0u);
    const std::unique_ptr<xcb_get_image_reply_t, FreeReply> reply(
        xcb_get_image_reply(connection_, cookie, nullptr));
    if (!reply || reply->depth != kPaletteDepth) return {};
    const int length = xcb_get_image_data_length(reply.get());
    const int bytesPerLine = height > 0 ? length / height : 0;
    if (bytesPerLine < width) return {};
    QImage image(xcb_get_image_data(reply.get()), width, height, bytesPerLine,
                 QImage::Format_Indexed8);
    return image.copy();  // the reply's buffer goes with it
}

QImage ScreenGraphics::CopyRgbScreen(std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::int32_t height) const {
    // Only where the server's pixels are already Qt's RGB32 and the screen's pixels are the
    // root's; otherwise Qt's own copy converts them.
    if (connection_ == nullptr || rootWindow_ == 0 || !rgbVisual_ ||
        screen_->devicePixelRatio() != 1.0 || screen_->geometry().topLeft() != QPoint(0, 0)) {
        return {};
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return {};
    bool wordPixels = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem != 0; xcb_format_next(&f)) {
        if (f.data->depth == rootDepth_) wordPixels = f.data->bits_per_pixel == kWordBits;
    }
    if (!wordPixels) return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return {};
    const size_t rowBytes = size_t(width) * sizeof(uint32_t);
    const int rowsPerStrip = std::max(1, int(kStripBytes / rowBytes));
    for (int top = 0; top < height; top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, height - top);
        const auto cookie =
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, rootWindow_, std::int16_t(x),
                          std::int16_t(y + top), std::uint16_t(width), std::uint16_t(rows), ~0u);
        const std::unique_ptr<xcb_get_image_reply_t, FreeReply> reply(
            xcb_get_image_reply(connection_, cookie, nullptr));
        if (!reply) return {};
        const size_t length = size_t(xcb_get_image_data_length(reply.get()));
        const size_t bytesPerLine = length / size_t(rows);
        if (bytesPerLine < rowBytes) return {};
        const uint8_t* data = xcb_get_image_data(reply.get());
        for (int row = 0; row < rows; ++row) {
            const auto* from = reinterpret_cast<const uint32_t*>(data + size_t(row) * bytesPerLine);
            auto* to = reinterpret_cast<uint32_t*>(image.scanLine(top + row));
            // The server leaves the unused top byte as it likes; RGB32 keeps it opaque.
            for (int i = 0; i < width; ++i)
                to[i] = from[i] | kOpaque;
        }
    }
    return image;
}

bool ScreenGraphics::DeleteDC(GraphicsHandle dc) {
    if (Find<MemoryDc>(dc) == nullptr) return false;
    objects_.erase(dc);
    return true;
}

int ScreenGraphics::ReleaseDC(GraphicsHandle window, GraphicsHandle dc) {
    const WindowDc* context = Find<WindowDc>(dc);
    if (context == nullptr || context->window != window) return 0;
    objects_.erase(dc);
    return 1;
}

PictureRef ScreenGraphics::OleCreatePictureIndirect(const PictureDescription& description,
                                                    const InterfaceId& iid, bool own) {
    if (description.size != sizeof(PictureDescription) ||
        description.pictureType != kPictureTypeBitmap ||
        !(iid == kIidIDispatch || iid == kIidIPictureDisp)) {
        return nullptr;
    }
    Bitmap* bitmap = IsStock(description.bitmap) ? nullptr : Find<Bitmap>(description.bitmap);
    const Palette* palette =
        IsStock(description.palette) ? nullptr : Find<Palette>(description.palette);
    if (bitmap == nullptr || bitmap->pixels.isNull()) {
        Fail("nothing was copied from the screen");
        return nullptr;
    }
    QVector<QRgb> colours = palette != nullptr ? palette->colours : QVector<QRgb>{};
    auto picture = std::make_shared<const Picture>(own ? std::move(bitmap->pixels) : bitmap->pixels,
                                                   std::move(colours));
    if (own) {
        objects_.erase(description.bitmap);
        if (palette != nullptr) objects_.erase(description.palette);
    }
    return picture;
}

PictureRef ScreenGraphics::QueryInterface(const PictureRef& object, const InterfaceId& iid) {
    // Both interfaces are the same object here, so the answer is another shared owner of it.
    if (iid == kIidIPictureDisp || iid == kIidIDispatch) return object;
    return nullptr;
}
