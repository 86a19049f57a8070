// Server-side pictures and the per-rectangle composites of a saver frame.
#include "x11/saver/XRenderFrames.h"

#include <sys/uio.h>
#include <xcb/xcbext.h>

#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "qtlayer/X11Connection.h"

namespace {

using Made = Outcome<std::unique_ptr<XRenderFrames>>;

constexpr uint8_t kArgbDepth = 32;
// Looks kept on the server beyond this many are dropped when a frame does not use them.
constexpr size_t kSpritesKept = 512;
constexpr size_t kPutImageHeaderBytes = 24;
constexpr double kMetresPerInch = 0.0254;

bool IsStandardArgb(const xcb_render_pictforminfo_t& f) {
    const xcb_render_directformat_t& d = f.direct;
    return f.type == XCB_RENDER_PICT_TYPE_DIRECT && f.depth == kArgbDepth && d.alpha_shift == 24 &&
           d.alpha_mask == 0xff && d.red_shift == 16 && d.red_mask == 0xff && d.green_shift == 8 &&
           d.green_mask == 0xff && d.blue_shift == 0 && d.blue_mask == 0xff;
}

uint16_t Wide(int channel) {
    return static_cast<uint16_t>(channel * 0x101);
}

xcb_rectangle_t XRect(const PixelRect& r) {
    return xcb_rectangle_t{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                           static_cast<uint16_t>(r.width), static_cast<uint16_t>(r.height)};
}

}  // namespace

Outcome<std::unique_ptr<XRenderFrames>> XRenderFrames::ForWidget(QWidget& widget) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return Made::Failure("not on X11 (platform " +
                             QGuiApplication::platformName().toStdString() + ")");
    }
    if (widget.devicePixelRatioF() != 1.0) return Made::Failure("the screen is scaled");
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return Made::Failure("no X connection");
    return Create(connection, static_cast<xcb_window_t>(widget.winId()));
}

Outcome<std::unique_ptr<XRenderFrames>> XRenderFrames::Create(xcb_connection_t* connection,
                                                              xcb_window_t window) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(connection, &xcb_render_id);
    if (ext == nullptr || !ext->present)
        return Made::Failure("the X server has no RENDER extension");
    XcbReply<xcb_render_query_version_reply_t> version{xcb_render_query_version_reply(
        connection, xcb_render_query_version(connection, 0, 11), nullptr)};
    if (!version || (version->major_version == 0 && version->minor_version < 2))
        return Made::Failure("the X server's RENDER is older than 0.2");
    XcbReply<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr)};
    XcbReply<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)};
    XcbReply<xcb_render_query_pict_formats_reply_t> formats{xcb_render_query_pict_formats_reply(
        connection, xcb_render_query_pict_formats(connection), nullptr)};
    if (!attributes || !geometry || !formats)
        return Made::Failure("the window or the server's picture formats cannot be read");
    xcb_render_pictformat_t argb = 0;
    for (auto it = xcb_render_query_pict_formats_formats_iterator(formats.get()); it.rem;
         xcb_render_pictforminfo_next(&it)) {
        if (IsStandardArgb(*it.data)) argb = it.data->id;
    }
    xcb_render_pictformat_t windowFormat = 0;
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem;
         xcb_render_pictscreen_next(&s)) {
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem;
             xcb_render_pictdepth_next(&d)) {
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem;
                 xcb_render_pictvisual_next(&v)) {
                if (v.data->visual == attributes->visual) windowFormat = v.data->format;
            }
        }
    }
    if (argb == 0 || windowFormat == 0)
        return Made::Failure("the X server lacks the picture formats needed");
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const bool swap = setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST;
    return std::unique_ptr<XRenderFrames>(new XRenderFrames(
        connection, window, geometry->root, windowFormat, argb, swap, ext->major_opcode));
}

XRenderFrames::XRenderFrames(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root,
                             xcb_render_pictformat_t windowFormat,
                             xcb_render_pictformat_t argbFormat, bool swapBytes,
                             uint8_t renderOpcode)
    : connection_(connection),
      window_(window),
      root_(root),
      argbFormat_(argbFormat),
      swapBytes_(swapBytes),
      renderOpcode_(renderOpcode) {
    windowPicture_ = xcb_generate_id(connection_);
    xcb_render_create_picture(connection_, windowPicture_, window_, windowFormat, 0, nullptr);
}

XRenderFrames::~XRenderFrames() {
    Free(windowPicture_);
    Free(backdrop_);
    Free(label_);
    for (xcb_render_picture_t& sprite : sprites_)
        Free(sprite);
    xcb_flush(connection_);
}

void XRenderFrames::Free(xcb_render_picture_t& picture) {
    if (picture != 0) xcb_render_free_picture(connection_, picture);
    picture = 0;
}

xcb_render_picture_t XRenderFrames::Upload(const QImage& source) {
    if (source.isNull()) return 0;
    // Qt's 32-bit formats already hold premultiplied ARGB (RGB32 with opaque alpha): those go
    // up from their own memory, without a copy of a screen-sized picture.
    const bool argb = source.format() == QImage::Format_RGB32 ||
                      source.format() == QImage::Format_ARGB32_Premultiplied;
    const bool direct =
        argb && !swapBytes_ && source.bytesPerLine() == qsizetype(source.width()) * 4;
    QImage converted;
    if (!direct) {
        // A copy has rows without padding.
        converted =
            argb ? source.copy() : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (swapBytes_) {
            for (int y = 0; y < converted.height(); ++y) {
                auto* line = reinterpret_cast<uint32_t*>(converted.scanLine(y));
                for (int x = 0; x < converted.width(); ++x)
                    line[x] = __builtin_bswap32(line[x]);
            }
        }
    }
    const QImage& image = direct ? source : converted;
    const auto width = static_cast<uint16_t>(image.width());
    const auto height = static_cast<uint16_t>(image.height());
    const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    xcb_create_pixmap(connection_, kArgbDepth, pixmap, root_, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc, pixmap, 0, nullptr);
    // In strips that each fit one request; 32-bit rows are contiguous.
    const size_t rowBytes = size_t(width) * 4;
    const size_t maxBytes = size_t(xcb_get_maximum_request_length(connection_)) * 4;
    const int rowsPerStrip = std::max<int>(1, int((maxBytes - kPutImageHeaderBytes) / rowBytes));
    for (int top = 0; top < height; top += rowsPerStrip) {
        const int rows = std::min(rowsPerStrip, height - top);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width,
                      static_cast<uint16_t>(rows), 0, static_cast<int16_t>(top), 0, kArgbDepth,
                      static_cast<uint32_t>(rowBytes * size_t(rows)), image.constScanLine(top));
    }
    xcb_free_gc(connection_, gc);
    const xcb_render_picture_t picture = xcb_generate_id(connection_);
    xcb_render_create_picture(connection_, picture, pixmap, argbFormat_, 0, nullptr);
    xcb_free_pixmap(connection_, pixmap);  // the picture keeps it
    return picture;
}

void XRenderFrames::SetBackColour(QColor back) {
    back_ = xcb_render_color_t{Wide(back.red()), Wide(back.green()), Wide(back.blue()), 0xffff};
}

void XRenderFrames::SetBackdrop(QColor back, const QImage* picture) {
    SetBackColour(back);
    const qint64 key = picture != nullptr && !picture->isNull() ? picture->cacheKey() : 0;
    if (key == backdropKey_) return;
    Free(backdrop_);
    backdropKey_ = key;
    backdropArea_ = ::PixelRect{};
    if (key == 0) return;
    backdrop_ = Upload(*picture);
    backdropArea_ = ::PixelRect{0, 0, picture->width(), picture->height()};
}

void XRenderFrames::SetLabel(const QRect& box, const QString& text, const QFont& font,
                             QColor colour, QSize dpi) {
    if (box == labelBox_ && text == labelText_ && font == labelFont_ && colour == labelColour_ &&
        dpi == labelDpi_ && (label_ != 0 || box.isEmpty())) {
        return;
    }
    Free(label_);
    labelBox_ = box;
    labelArea_ = ::PixelRect{box.x(), box.y(), box.width(), box.height()};
    labelText_ = text;
    labelFont_ = font;
    labelColour_ = colour;
    labelDpi_ = dpi;
    if (box.isEmpty()) return;
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    // Text in points takes the window's size, not the image's default resolution.
    image.setDotsPerMeterX(qRound(dpi.width() / kMetresPerInch));
    image.setDotsPerMeterY(qRound(dpi.height() / kMetresPerInch));
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setPen(colour);
        p.setFont(font);
        p.drawText(QRect(QPoint(0, 0), box.size()), Qt::AlignLeft | Qt::AlignTop, text);
    }
    label_ = Upload(image);
}

xcb_render_picture_t XRenderFrames::SpriteFor(const GlyphRenderer::Sprite& sprite) {
    auto it = sprites_.find(sprite.key);
    if (it == sprites_.end()) it = sprites_.insert(sprite.key, Upload(sprite.image));
    return *it;
}

void XRenderFrames::Paint(const QRegion& region, GlyphRenderer& glyphs) {
    for (const QRect& r : region)
        PaintRect(::PixelRect{r.x(), r.y(), r.width(), r.height()}, glyphs);
    EndFrame();
}

void XRenderFrames::Paint(const std::vector<::PixelRect>& rects, GlyphRenderer& glyphs) {
    for (const ::PixelRect& r : rects)
        PaintRect(r, glyphs);
    EndFrame();
}

xcb_render_picture_t XRenderFrames::PictureOf(uint32_t i, const GlyphRenderer& glyphs) {
    const GlyphRenderer::Sprite& sprite = *glyphs.Painted()[i].image;
    if (i >= known_.size()) known_.resize(i + 1);
    Known& known = known_[i];
    if (known.key != sprite.key) {
        known.key = sprite.key;
        known.picture = sprite.image.isNull() ? 0 : SpriteFor(sprite);
    }
    return known.picture;
}

void XRenderFrames::PaintRect(const ::PixelRect& part, GlyphRenderer& glyphs) {
    const auto over = [&](xcb_render_picture_t source, const ::PixelRect& at) {
        const ::PixelRect meet = at.Intersected(part);
        if (source == 0 || meet.Empty()) return;
        Composite(XCB_RENDER_PICT_OP_OVER, source, static_cast<int16_t>(meet.left - at.left),
                  static_cast<int16_t>(meet.top - at.top), static_cast<int16_t>(meet.left),
                  static_cast<int16_t>(meet.top), static_cast<uint16_t>(meet.width),
                  static_cast<uint16_t>(meet.height));
    };
    if (part.Empty()) return;
    const ::PixelRect shown = part.Intersected(backdropArea_);
    if (shown != part) FillRect(XRect(part));
    if (!shown.Empty()) {
        Composite(XCB_RENDER_PICT_OP_SRC, backdrop_, static_cast<int16_t>(shown.left),
                  static_cast<int16_t>(shown.top), static_cast<int16_t>(shown.left),
                  static_cast<int16_t>(shown.top), static_cast<uint16_t>(shown.width),
                  static_cast<uint16_t>(shown.height));
    }
    const std::vector<GlyphRenderer::Painting>& painted = glyphs.Painted();
    for (const uint32_t i : glyphs.Meeting(part))
        over(PictureOf(i, glyphs), painted[i].rect);
    over(label_, labelArea_);
}

void XRenderFrames::Composite(uint8_t op, xcb_render_picture_t source, int16_t sourceX,
                              int16_t sourceY, int16_t x, int16_t y, uint16_t width,
                              uint16_t height) {
    // No extension named: libxcb takes the first byte as the major opcode and leaves the
    // second, the minor one, as set here.
    static const xcb_protocol_request_t kRequest{2, nullptr, 0, 1};
    xcb_render_composite_request_t out{};
    out.minor_opcode = XCB_RENDER_COMPOSITE;
    out.op = op;
    out.src = source;
    out.mask = 0;
    out.dst = windowPicture_;
    out.src_x = sourceX;
    out.src_y = sourceY;
    out.dst_x = x;
    out.dst_y = y;
    out.width = width;
    out.height = height;
    xcb_protocol_request_t request = kRequest;
    request.opcode = renderOpcode_;
    // libxcb writes in front of the parts it is given.
    iovec parts[4];
    parts[2].iov_base = &out;
    parts[2].iov_len = sizeof(out);
    parts[3].iov_base = nullptr;
    parts[3].iov_len = -parts[2].iov_len & 3;
    xcb_send_request(connection_, 0, parts + 2, &request);
}

void XRenderFrames::FillRect(const xcb_rectangle_t& rect) {
    // The request and its one rectangle in one part: 28 bytes, no padding.
    struct Fill {
        xcb_render_fill_rectangles_request_t request;
        xcb_rectangle_t rect;
    };
    static_assert(sizeof(Fill) == 28);
    static const xcb_protocol_request_t kRequest{2, nullptr, 0, 1};
    Fill out{};
    out.request.minor_opcode = XCB_RENDER_FILL_RECTANGLES;
    out.request.op = XCB_RENDER_PICT_OP_SRC;
    out.request.dst = windowPicture_;
    out.request.color = back_;
    out.rect = rect;
    xcb_protocol_request_t request = kRequest;
    request.opcode = renderOpcode_;
    iovec parts[4];
    parts[2].iov_base = &out;
    parts[2].iov_len = sizeof(out);
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    xcb_send_request(connection_, 0, parts + 2, &request);
}

void XRenderFrames::EndFrame() {
    if (static_cast<size_t>(sprites_.size()) > kSpritesKept) {
        // The pictures glyphs were last painted with stay (and with them every one shown).
        std::vector<xcb_render_picture_t> kept;
        for (const Known& k : known_)
            kept.push_back(k.picture);
        std::sort(kept.begin(), kept.end());
        for (auto it = sprites_.begin(); it != sprites_.end();) {
            if (std::binary_search(kept.begin(), kept.end(), *it)) {
                ++it;
                continue;
            }
            Free(*it);
            it = sprites_.erase(it);
        }
    }
    xcb_flush(connection_);
}

void XRenderFrames::WaitForServer() {
    // Any request with a reply: the server answers it only after all the earlier ones.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}
