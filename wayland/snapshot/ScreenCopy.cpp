// Copies of the outputs, composed.
#include "wayland/snapshot/ScreenCopy.h"

#include <wayland-client.h>

#include <QPainter>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "saver/MonitorLayout.h"
#include "wayland/platform/ShmBuffer.h"
#include "wayland/platform/WaylandConnection.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace {

// A compositor that never answers must not keep the saver from starting.
constexpr std::chrono::milliseconds kCopyLimit{3000};

// One output's copy under way.
struct Copy {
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

    // The copy as an image of the screen's pixels, rows top to bottom.
    QImage Image() const {
        const bool swapped = format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
        QImage image = QImage(buffer->Data(), width, height, stride, QImage::Format_RGB32).copy();
        if (swapped) image = image.rgbSwapped();
        if (yInverted) image = image.mirrored(false, true);
        return image;
    }
};

const zwlr_screencopy_frame_v1_listener kFrameListener = {
    // buffer
    [](void* data, zwlr_screencopy_frame_v1* frame, uint32_t format, uint32_t width,
       uint32_t height, uint32_t stride) {
        auto* c = static_cast<Copy*>(data);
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
        static_cast<Copy*>(data)->yInverted =
            (flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) != 0;
    },
    // ready
    [](void* data, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {
        static_cast<Copy*>(data)->done = true;
    },
    // failed
    [](void* data, zwlr_screencopy_frame_v1*) {
        static_cast<Copy*>(data)->Fail("the compositor could not copy an output");
    },
    // damage
    [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {},
    // linux_dmabuf: not ours to use
    [](void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {},
    // buffer_done
    [](void* data, zwlr_screencopy_frame_v1*) { static_cast<Copy*>(data)->Start(); },
};

}  // namespace

Outcome<PicturePtr> CopyOutputs(WaylandConnection& connection) {
    using Result = Outcome<PicturePtr>;
    if (connection.ScreenCopyManager() == nullptr)
        return Result::Failure("the Wayland compositor offers no screen copy (wlr-screencopy)");
    std::vector<std::unique_ptr<Copy>> copies;
    std::vector<MonitorRect> places;
    for (const auto& o : connection.Outputs()) {
        if (!o->ready || o->logical.Empty()) continue;
        auto copy = std::make_unique<Copy>();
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
    QImage picture;
    if (why.empty()) {
        // Where no output lies nothing is seen; black, as an unlit part of a screen.
        picture = QImage(area.width, area.height, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QPainter p(&picture);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const auto& c : copies) {
            // A scaled output's copy has more pixels than its logical size: one picture pixel
            // per logical pixel, as the surfaces are.
            const QRect target(c->place.left - area.left, c->place.top - area.top, c->place.width,
                               c->place.height);
            p.drawImage(target, c->Image());
        }
    }
    for (const auto& c : copies)
        zwlr_screencopy_frame_v1_destroy(c->frame);
    if (!why.empty()) return Result::Failure(why);
    return Result(PictureFromImage(std::move(picture)));
}
