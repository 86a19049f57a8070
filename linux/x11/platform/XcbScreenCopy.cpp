// The root window's visual, colormap and pixels over xcb.
#include "x11/platform/XcbScreenCopy.h"

#include <xcb/xcb.h>

#include <QScreen>
#include <algorithm>
#include <vector>

#include "qtlayer/X11Connection.h"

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

}  // namespace

XcbScreenCopy::XcbScreenCopy() : connection_(X11Connection()) {
    if (connection_ == nullptr) return;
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

bool XcbScreenCopy::IndexedPixels() const {
    return paletteDisplay_ && rootDepth_ == kPaletteDepth;
}

std::uint32_t XcbScreenCopy::PaletteEntries(std::uint32_t start, std::uint32_t count,
                                            PaletteEntry* entries) const {
    if (!paletteDisplay_ || connection_ == nullptr || start >= std::uint32_t(paletteSize_)) {
        return 0;
    }
    const std::uint32_t n = std::min(count, std::uint32_t(paletteSize_) - start);
    std::vector<std::uint32_t> pixels(n);
    for (std::uint32_t i = 0; i < n; ++i)
        pixels[i] = start + i;
    const auto cookie = xcb_query_colors(connection_, colormap_, n, pixels.data());
    const XcbReply<xcb_query_colors_reply_t> reply(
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

Outcome<QImage> XcbScreenCopy::IndexCopy(std::int32_t x, std::int32_t y, std::int32_t width,
                                         std::int32_t height) const {
    const auto none = [] {
        return Outcome<QImage>::Failure("the X server gave no copy of the screen");
    };
    if (connection_ == nullptr || rootWindow_ == 0) return none();
    const auto cookie =
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, rootWindow_, std::int16_t(x),
                      std::int16_t(y), std::uint16_t(width), std::uint16_t(height), ~0u);
    const XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(connection_, cookie, nullptr));
    if (!reply || reply->depth != kPaletteDepth) return none();
    const int length = xcb_get_image_data_length(reply.get());
    const int bytesPerLine = height > 0 ? length / height : 0;
    if (bytesPerLine < width) return none();
    const QImage image(xcb_get_image_data(reply.get()), width, height, bytesPerLine,
                       QImage::Format_Indexed8);
    return image.copy();  // the reply's buffer goes with it
}

QImage XcbScreenCopy::RgbCopy(const QScreen& screen, std::int32_t x, std::int32_t y,
                              std::int32_t width, std::int32_t height) const {
    // Only where the server's pixels are already Qt's RGB32 and the screen's pixels are the
    // root's; otherwise Qt's own copy converts them.
    if (connection_ == nullptr || rootWindow_ == 0 || !rgbVisual_ ||
        screen.devicePixelRatio() != 1.0 || screen.geometry().topLeft() != QPoint(0, 0)) {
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
        const XcbReply<xcb_get_image_reply_t> reply(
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
