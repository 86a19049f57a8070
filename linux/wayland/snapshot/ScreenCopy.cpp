// Copies of the outputs, composed.
#include "wayland/snapshot/ScreenCopy.h"

#include <wayland-client.h>

#include <QPainter>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "paint/Canvas.h"
#include "qtlayer/QtPixels.h"
#include "saver/MonitorLayout.h"
#include "wayland/platform/ShmBuffer.h"
#include "wayland/platform/WaylandConnection.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace {

// A compositor that never answers must not keep the saver from starting.
constexpr std::chrono::milliseconds kCopyLimit{3000};

// One output's copy under way.
struct OutputCopy {
    WaylandConnection* connection = nullptr;
    zwlr_screencopy_frame_v1* frame = nullptr;
    MonitorRect place;
    uint32_t format = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool offered = false;
    bool yInverted = false;
    bool done = false;
    bool failed = false;
    std::string why;
    std::unique_ptr<ShmBuffer> buffer;

    void Start() {
        if (!offered) {
            Fail("the compositor offered no shared-memory buffer for a copy");
            return;
        }
        if (format != WL_SHM_FORMAT_XRGB8888 && format != WL_SHM_FORMAT_ARGB8888 &&
            format != WL_SHM_FORMAT_XBGR8888 && format != WL_SHM_FORMAT_ABGR8888) {
            Fail("the compositor copies in a pixel format the saver does not read");
            return;
        }
        Outcome<std::unique_ptr<ShmBuffer>> made =
            ShmBuffer::Create(connection->Shm(), width, height, format, stride);
        if (!made) {
            Fail(made.Reason());
            return;
        }
        buffer = std::move(made).Value();
        zwlr_screencopy_frame_v1_copy(frame, buffer->Buffer());
    }
    void Fail(std::string reason) {
        failed = true;
        done = true;
        why = std::move(reason);
    }

    bool Swapped() const {
        return format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
    }
    // Whether the copy is a picture as it stands: upright, in the picture's layout, one pixel
    // per logical pixel of its place.
    bool AsPicture() const {
        return !Swapped() && !yInverted && width == place.width && height == place.height;
    }
    // The copy's own memory as the picture, without a copy of its pixels; the image frees it.
    QImage TakeAsPicture() {
        ShmBuffer* kept = buffer.release();
        kept->ForgetBuffer();
        return QImage(
            reinterpret_cast<uchar*>(kept->Pixels().bits), width, height, stride,
            QImage::Format_RGB32, [](void* info) { delete static_cast<ShmBuffer*>(info); }, kept);
    }

    // Puts the copy into the picture at its place (picture pixels). A copy in the picture's
    // own layout at its logical size is copied row by row in place; any other is converted,
    // turned upright and scaled to the place first.
    void ComposeInto(QImage& picture, const QRect& target) const {
        const Canvas pixels = buffer->Pixels();
        const bool swapped = Swapped();
        const Canvas into = CanvasOf(picture);
        const PixelRect place{target.x(), target.y(), target.width(), target.height()};
        if (!swapped && !yInverted && width == target.width() && height == target.height()) {
            Copy(into, place, pixels, PixelPoint{place.left, place.top});
            // The copy's alpha may be anything; the picture is opaque.
            for (int y = place.top; y < place.top + place.height; ++y) {
                uint32_t* row = into.Row(y) + place.left;
                for (int x = 0; x < place.width; ++x)
                    row[x] |= 0xFF000000;
            }
            return;
        }
        QImage image(reinterpret_cast<const uchar*>(pixels.bits), width, height, stride,
                     QImage::Format_RGB32);
        if (swapped) image = image.rgbSwapped();
        if (yInverted) image = image.mirrored(false, true);
        QPainter p(&picture);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(target, image);
    }

    // The copy at its own resolution, upright and in the picture's layout: its own memory where
    // it already is, else converted.
    QImage TakeUpright() {
        if (!Swapped() && !yInverted) return TakeAsPicture();
        const Canvas pixels = buffer->Pixels();
        QImage image(reinterpret_cast<const uchar*>(pixels.bits), width, height, stride,
                     QImage::Format_RGB32);
        if (Swapped()) image = image.rgbSwapped();
        if (yInverted) image = image.mirrored(false, true);
        buffer.reset();  // the conversions made an image of its own
        return image;
    }
};

const zwlr_screencopy_frame_v1_listener kFrameListener = {
    // buffer
    [](void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width,
       uint32_t height, uint32_t stride) {
        auto* c = static_cast<OutputCopy*>(data);
        c->format = format;
        c->width = static_cast<int>(width);
        c->height = static_cast<int>(height);
        c->stride = static_cast<int>(stride);
        c->offered = true;
        // Before version 3 this is the only kind offered: copy now.
        if (zwlr_screencopy_frame_v1_get_version(frame) < 3) c->Start();
    },
    // flags
    [](void* data, zwlr_screencopy_frame_v1*, uint32_t flags) {
        static_cast<OutputCopy*>(data)->yInverted =
            (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
    },
    // ready
    [](void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
        static_cast<OutputCopy*>(data)->done = true;
    },
    // failed
    [](void* data, zwlr_screencopy_frame_v1*) {
        static_cast<OutputCopy*>(data)->Fail("the compositor could not copy an output");
    },
    // damage
    [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    // linux_dmabuf: not ours to use
    [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {},
    // buffer_done
    [](void* data, zwlr_screencopy_frame_v1*) { static_cast<OutputCopy*>(data)->Start(); },
};

}  // namespace

Outcome<DesktopPicture> CopyOutputs(WaylandConnection& connection) {
    using Result = Outcome<DesktopPicture>;
    if (connection.ScreenCopyManager() == nullptr)
        return Result::Failure("the Wayland compositor offers no screen copy (wlr-screencopy)");
    std::vector<std::unique_ptr<OutputCopy>> copies;
    std::vector<MonitorRect> places;
    for (const auto& o : connection.Outputs()) {
        if (!o->ready || o->logical.Empty()) continue;
        auto copy = std::make_unique<OutputCopy>();
        copy->connection = &connection;
        copy->place = o->logical;
        copy->frame =
            zwlr_screencopy_manager_v1_capture_output(connection.ScreenCopyManager(), 0, o->output);
        zwlr_screencopy_frame_v1_add_listener(copy->frame, &kFrameListener, copy.get());
        places.push_back(o->logical);
        copies.push_back(std::move(copy));
    }
    if (copies.empty()) return Result::Failure("there is no output to copy");

    const auto deadline = std::chrono::steady_clock::now() + kCopyLimit;
    const auto allDone = [&] {
        for (const auto& c : copies)
            if (!c->done) return false;
        return true;
    };
    std::string why;
    while (!allDone()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            why = "the compositor did not copy its outputs in time";
            break;
        }
        if (!connection.Dispatch(left)) {
            why = "the Wayland connection broke during the copy";
            break;
        }
    }
    for (const auto& c : copies) {
        if (why.empty() && c->failed) why = c->why;
    }
    const MonitorRect area = CoveringArea(places);
    DesktopPicture desktop;
    QImage& picture = desktop.area;
    // One output copied as it is needs no picture besides the copy.
    if (why.empty() && copies.size() == 1 && copies.front()->AsPicture())
        picture = copies.front()->TakeAsPicture();
    if (why.empty() && picture.isNull()) {
        // Where no output lies nothing is seen; black, as an unlit part of a screen.
        picture = QImage(area.width, area.height, QImage::Format_RGB32);
        if (picture.isNull()) why = "no memory for the desktop picture";
    }
    if (why.empty() && copies.front()->buffer) {
        if (places.size() > 1 || !(places.front() == area)) picture.fill(Qt::black);
        for (auto& c : copies) {
            // A scaled output's copy has more pixels than its logical size: one area pixel per
            // logical pixel, as a window is; its surface shows the copy as it came.
            const QRect place(c->place.left - area.left, c->place.top - area.top, c->place.width,
                              c->place.height);
            c->ComposeInto(picture, place);
            if (c->width > place.width() && c->height > place.height()) {
                desktop.outputs.push_back(DesktopPicture::Output{
                    PixelRect{place.x(), place.y(), place.width(), place.height()},
                    c->TakeUpright()});
            }
            c->buffer.reset();  // its pixels are in the picture now
        }
    }
    for (const auto& c : copies)
        zwlr_screencopy_frame_v1_destroy(c->frame);
    if (!why.empty()) return Result::Failure(why);
    return Result(std::move(desktop));
}
