// The host's window over xcb: existence and size, resizes and destruction, and the desktop
// picture the host leaves on it as a pixmap.
#include "x11/platform/HostWindow.h"

#include <xcb/xcb.h>

#include <unistd.h>
#include <QImage>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "linux/HostWindowId.h"

namespace {

constexpr char kScreenshotAtom[] = "_SCREENSAVER_SCREENSHOT";
// Larger than any screen; guards the conversion against a corrupt pixmap size.
constexpr int kLargestPicture = 16384;
constexpr uint32_t kWatchedEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;

template <typename T>
struct FreeDeleter {
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter<T>>;

std::string HexId(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

std::string DisplayName() {
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? name : "";
}

const xcb_screen_t* ScreenWithRoot(xcb_connection_t* connection, xcb_window_t root) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem > 0;
         xcb_screen_next(&it)) {
        if (it.data->root == root) return it.data;
    }
    return nullptr;
}

const xcb_format_t* FormatOfDepth(xcb_connection_t* connection, uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_format_t* formats = xcb_setup_pixmap_formats(setup);
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i) {
        if (formats[i].depth == depth) return &formats[i];
    }
    return nullptr;
}

// A true-colour visual of the given depth on the screen: its masks say where red, green and
// blue sit in a pixel.
const xcb_visualtype_t* TrueColourOfDepth(const xcb_screen_t* screen, uint8_t depth) {
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0; xcb_depth_next(&d)) {
        if (d.data->depth != depth) continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
            if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR) {
                return v.data;
            }
        }
    }
    return nullptr;
}

// Value of the bits under `mask`, scaled to 0..255.
int Channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1U) == 0)
        ++shift;
    const uint32_t max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255U / max);
}

uint32_t PixelAt(const uint8_t* p, int bytes, bool msbFirst) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        const uint32_t byte = p[msbFirst ? i : bytes - 1 - i];
        value = (value << 8) | byte;
    }
    return value;
}

QImage ImageFromPixmapData(const uint8_t* data, size_t length, int width, int height,
                           const xcb_format_t& format, const xcb_visualtype_t& visual,
                           bool msbFirst) {
    const int bits = format.bits_per_pixel;
    if (bits != 16 && bits != 24 && bits != 32) return {};
    const int pad = format.scanline_pad;
    const size_t stride =
        ((size_t(width) * size_t(bits) + size_t(pad) - 1) / size_t(pad)) * size_t(pad) / 8;
    if (length < stride * size_t(height)) return {};

    QImage image(width, height, QImage::Format_RGB32);
    const int bytes = bits / 8;
    const bool direct = bits == 32 && !msbFirst && visual.red_mask == 0xFF0000 &&
                        visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data + stride * size_t(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (direct) {
            std::memcpy(out, row, size_t(width) * 4);
            for (int x = 0; x < width; ++x)
                out[x] |= 0xFF000000U;
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = PixelAt(row + size_t(x) * size_t(bytes), bytes, msbFirst);
            out[x] = qRgb(Channel(pixel, visual.red_mask), Channel(pixel, visual.green_mask),
                          Channel(pixel, visual.blue_mask));
        }
    }
    return image;
}

}  // namespace

Outcome<std::unique_ptr<HostWindow>> HostWindow::Open(uint32_t id, HostWindowSource source,
                                                      WarningSink warn) {
    using Opened = Outcome<std::unique_ptr<HostWindow>>;
    // What the user gave, as they gave it: the switch or the variable.
    const std::string named = source == HostWindowSource::Switch
                                  ? "--window-id " + HexId(id)
                                  : std::string(kHostWindowVariable) + "=" + HexId(id);
    if (DisplayName().empty()) {
        return Opened::Failure(named + " names an X window, but DISPLAY is not set");
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return Opened::Failure(named + " given, but the X display \"" + DisplayName() +
                               "\" cannot be opened");
    }
    // Watch first, then ask the size, so no resize slips in between.
    const xcb_void_cookie_t watch =
        xcb_change_window_attributes_checked(connection, id, XCB_CW_EVENT_MASK, &kWatchedEvents);
    const auto attributesCookie = xcb_get_window_attributes(connection, id);
    const auto geometryCookie = xcb_get_geometry(connection, id);
    Reply<xcb_generic_error_t> watchError(xcb_request_check(connection, watch));
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));

    std::string error;
    if (watchError || !attributes || !geometry) {
        error = named + " names no window on display \"" + DisplayName() + "\"";
    } else if (attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) {
        error = named + " names an input-only window, which cannot be drawn into";
    } else if (geometry->width == 0 || geometry->height == 0) {
        error = named + " names a window of no size";
    }
    const xcb_screen_t* screen =
        error.empty() ? ScreenWithRoot(connection, geometry->root) : nullptr;
    if (error.empty() && screen == nullptr) error = named + " names a window on no screen we know";
    if (!error.empty()) {
        xcb_disconnect(connection);
        return Opened::Failure(error);
    }
    // The screen grows and shrinks with its monitors: watch its root as well.
    xcb_change_window_attributes(connection, geometry->root, XCB_CW_EVENT_MASK, &kWatchedEvents);
    return std::unique_ptr<HostWindow>(
        new HostWindow(connection, id, geometry->root, QSize(geometry->width, geometry->height),
                       QSize(screen->width_in_pixels, screen->height_in_pixels), std::move(warn)));
}

HostWindow::HostWindow(xcb_connection_t* connection, uint32_t id, uint32_t root, QSize size,
                       QSize screenSize, WarningSink warn)
    : connection_(connection),
      id_(id),
      root_(root),
      size_(size),
      screenSize_(screenSize),
      warn_(std::move(warn)) {}

HostWindow::~HostWindow() {
    notifier_.reset();
    xcb_disconnect(connection_);
}

PicturePtr HostWindow::Screenshot() const {
    const auto atomCookie =
        xcb_intern_atom(connection_, 1, sizeof kScreenshotAtom - 1, kScreenshotAtom);
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection_, atomCookie, nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) return nullptr;  // no host ever set it

    Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, id_, atom->atom, XCB_ATOM_PIXMAP, 0, 1),
        nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 4) {
        return nullptr;
    }
    xcb_pixmap_t pixmap = 0;
    std::memcpy(&pixmap, xcb_get_property_value(property.get()), sizeof pixmap);

    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, pixmap), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0 ||
        geometry->width > kLargestPicture || geometry->height > kLargestPicture) {
        warn_("the host's desktop picture (" + std::string(kScreenshotAtom) +
              ") cannot be read; taking a snapshot instead");
        return nullptr;
    }
    const xcb_screen_t* screen = ScreenWithRoot(connection_, geometry->root);
    const xcb_format_t* format = FormatOfDepth(connection_, geometry->depth);
    const xcb_visualtype_t* visual =
        screen != nullptr ? TrueColourOfDepth(screen, geometry->depth) : nullptr;
    Reply<xcb_get_image_reply_t> pixels;
    if (format != nullptr && visual != nullptr) {
        pixels.reset(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0,
                                              geometry->width, geometry->height, ~0U),
                                nullptr));
    }
    QImage image;
    if (pixels) {
        const bool msbFirst =
            xcb_get_setup(connection_)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
        image = ImageFromPixmapData(xcb_get_image_data(pixels.get()),
                                    size_t(xcb_get_image_data_length(pixels.get())),
                                    geometry->width, geometry->height, *format, *visual, msbFirst);
    }
    if (image.isNull()) {
        warn_("the host's desktop picture (" + std::string(kScreenshotAtom) +
              ") is in a format we cannot read; taking a snapshot instead");
        return nullptr;
    }
    return std::make_shared<const Picture>(std::move(image));
}

void HostWindow::StartWatching() {
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &HostWindow::ReadEvents);
    // Events that arrived while replies were read sit in xcb's queue already.
    ReadEvents();
}

void HostWindow::ReadEvents() {
    bool gone = false;
    const QSize before = Size();
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        switch (event->response_type & ~0x80) {
            case XCB_CONFIGURE_NOTIFY: {
                const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                const QSize changed(configure->width, configure->height);
                if (configure->window == id_) size_ = changed;
                if (configure->window == root_) screenSize_ = changed;
                break;
            }
            case XCB_DESTROY_NOTIFY:
                if (reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == id_) {
                    gone = true;
                }
                break;
            default:
                break;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection_) != 0) gone = true;
    if (gone) {
        notifier_->setEnabled(false);
        emit Gone();
        return;
    }
    // Only the last size of a burst of resizes matters.
    if (Size() != before) emit Resized(Size());
}
