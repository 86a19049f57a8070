// Registry, outputs and the compositor's events in Qt's loop.
#include "wayland/platform/WaylandConnection.h"

#include <poll.h>
#include <wayland-client.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "fractional-scale-v1-client-protocol.h"
#include "kde-output-order-v1-client-protocol.h"
#include "keyboard-shortcuts-inhibit-unstable-v1-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// The versions the saver speaks; a compositor offering less is met where it is.
constexpr uint32_t kCompositorVersion = 4;  // damage_buffer
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kOutputVersion = 4;  // its name
constexpr uint32_t kWmBaseVersion = 2;
constexpr uint32_t kXdgOutputVersion = 3;
constexpr uint32_t kLayerShellVersion = 4;
constexpr uint32_t kScreenCopyVersion = 3;
constexpr uint32_t kOutputOrderVersion = 1;
constexpr uint32_t kShortcutsInhibitVersion = 1;
// Before version 3 an xdg_output ends its description with its own done event.
constexpr uint32_t kXdgOutputDoneUntil = 2;

template <typename T>
T* BindGlobal(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
              uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void Ping(void*, xdg_wm_base* base, uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {Ping};

using Output = WaylandConnection::Output;

// An event of an output's place or size opens a new description, which its done closes; an
// output too old to send done never opens one.
void Describing(Output& o) {
    if (wl_output_get_version(o.output) >= WL_OUTPUT_DONE_SINCE_VERSION) o.describing = true;
}

const wl_output_listener kOutputListener = {
    // geometry: the place, used where the compositor has no xdg-output
    [](void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
       const char*, int32_t) {
        auto* o = static_cast<Output*>(data);
        Describing(*o);
        o->geometryPosition.left = x;
        o->geometryPosition.top = y;
    },
    [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t refresh) {
        if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
        auto* o = static_cast<Output*>(data);
        Describing(*o);
        o->modeWidth = width;
        o->modeHeight = height;
        o->refreshMilliHz = refresh;
    },
    [](void* data, wl_output*) {
        auto* o = static_cast<Output*>(data);
        o->owner->OutputDone(*o);
    },
    [](void* data, wl_output*, int32_t factor) {
        auto* o = static_cast<Output*>(data);
        Describing(*o);
        o->scale = std::max(1, factor);
    },
#ifdef WL_OUTPUT_NAME_SINCE_VERSION
    [](void* data, wl_output*, const char* name) { static_cast<Output*>(data)->name = name; },
    [](void*, wl_output*, const char*) {},
#endif
};

const zxdg_output_v1_listener kXdgOutputListener = {
    [](void* data, zxdg_output_v1*, int32_t x, int32_t y) {
        auto* o = static_cast<Output*>(data);
        Describing(*o);
        o->logicalFromXdg.left = x;
        o->logicalFromXdg.top = y;
        o->hasLogicalPosition = true;
    },
    [](void* data, zxdg_output_v1*, int32_t width, int32_t height) {
        auto* o = static_cast<Output*>(data);
        Describing(*o);
        o->logicalFromXdg.width = width;
        o->logicalFromXdg.height = height;
        o->hasLogicalSize = true;
    },
    [](void* data, zxdg_output_v1* xdg) {
        if (zxdg_output_v1_get_version(xdg) > kXdgOutputDoneUntil) return;
        auto* o = static_cast<Output*>(data);
        o->owner->OutputDone(*o);
    },
    // name: the same as wl_output's, for a compositor with an older wl_output
    [](void* data, zxdg_output_v1*, const char* name) { static_cast<Output*>(data)->name = name; },
    [](void*, zxdg_output_v1*, const char*) {},
};

void DestroyOutput(Output& o) {
    if (o.xdgOutput != nullptr) zxdg_output_v1_destroy(o.xdgOutput);
    if (wl_output_get_version(o.output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(o.output);
    } else {
        wl_output_destroy(o.output);
    }
}

}  // namespace

const wl_registry_listener WaylandConnection::kRegistryListener = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        static_cast<WaylandConnection*>(data)->Bind(registry, name, interface, version);
    },
    [](void* data, wl_registry*, uint32_t name) {
        static_cast<WaylandConnection*>(data)->Remove(name);
    },
};

const wl_seat_listener WaylandConnection::kSeatListener = [] {
    wl_seat_listener l{};
    l.capabilities = [](void* data, wl_seat*, uint32_t capabilities) {
        auto* c = static_cast<WaylandConnection*>(data);
        c->seatCapabilities_ = capabilities;
        if (c->seatCapabilitiesChanged_) c->seatCapabilitiesChanged_(capabilities);
    };
    l.name = [](void*, wl_seat*, const char*) {};
    return l;
}();

const kde_output_order_v1_listener WaylandConnection::kOrderListener = {
    [](void* data, kde_output_order_v1*, const char* name) {
        static_cast<WaylandConnection*>(data)->orderComing_.emplace_back(name);
    },
    [](void* data, kde_output_order_v1*) {
        auto* c = static_cast<WaylandConnection*>(data);
        c->outputOrder_ = std::move(c->orderComing_);
        c->orderComing_.clear();
        if (c->outputsChanged_) c->outputsChanged_();
    },
};

bool WaylandConnection::CompositorAnswers() {
    // Only a display the variable names counts: without it libwayland would try wayland-0.
    const char* named = std::getenv("WAYLAND_DISPLAY");
    if (named == nullptr || *named == '\0') return false;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return false;
    wl_display_disconnect(display);
    return true;
}

Outcome<std::unique_ptr<WaylandConnection>> WaylandConnection::Connect() {
    using Result = Outcome<std::unique_ptr<WaylandConnection>>;
    std::unique_ptr<WaylandConnection> c(new WaylandConnection());
    c->display_ = wl_display_connect(nullptr);
    if (c->display_ == nullptr) {
        const char* named = std::getenv("WAYLAND_DISPLAY");
        return Result::Failure("cannot connect to the Wayland display \"" +
                               std::string(named != nullptr ? named : "") + "\"");
    }
    c->registry_ = wl_display_get_registry(c->display_);
    wl_registry_add_listener(c->registry_, &kRegistryListener, c.get());
    // The globals, then what the bound ones say of themselves (outputs, their logical places).
    for (int i = 0; i < 3; ++i) {
        if (!c->Roundtrip()) return Result::Failure("the Wayland compositor closed the connection");
    }
    if (c->compositor_ == nullptr || c->shm_ == nullptr)
        return Result::Failure("the Wayland compositor offers no wl_compositor or wl_shm");
    if (wl_compositor_get_version(c->compositor_) < kCompositorVersion)
        return Result::Failure("the Wayland compositor's wl_compositor is older than version 4");
    return Result(std::move(c));
}

WaylandConnection::~WaylandConnection() {
    notifier_.reset();
    if (display_ == nullptr) return;
    for (const auto& o : outputs_)
        DestroyOutput(*o);
    if (order_ != nullptr) kde_output_order_v1_destroy(order_);
    if (viewporter_ != nullptr) wp_viewporter_destroy(viewporter_);
    if (fractionalScale_ != nullptr) wp_fractional_scale_manager_v1_destroy(fractionalScale_);
    if (shortcutsInhibit_ != nullptr)
        zwp_keyboard_shortcuts_inhibit_manager_v1_destroy(shortcutsInhibit_);
    if (screenCopy_ != nullptr) zwlr_screencopy_manager_v1_destroy(screenCopy_);
    if (layerShell_ != nullptr) zwlr_layer_shell_v1_destroy(layerShell_);
    if (xdgOutputs_ != nullptr) zxdg_output_manager_v1_destroy(xdgOutputs_);
    if (wmBase_ != nullptr) xdg_wm_base_destroy(wmBase_);
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

void WaylandConnection::Bind(wl_registry* registry, uint32_t name, const char* interface,
                             uint32_t version) {
    const std::string_view is(interface);
    if (is == wl_compositor_interface.name) {
        compositor_ = BindGlobal<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                                kCompositorVersion);
    } else if (is == wl_shm_interface.name) {
        shm_ = BindGlobal<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (is == wl_seat_interface.name && seat_ == nullptr) {
        // The first seat: a saver's input comes from the one the user sits at.
        seat_ = BindGlobal<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
        wl_seat_add_listener(seat_, &kSeatListener, this);
    } else if (is == xdg_wm_base_interface.name) {
        wmBase_ = BindGlobal<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version,
                                          kWmBaseVersion);
        xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, nullptr);
    } else if (is == zxdg_output_manager_v1_interface.name) {
        xdgOutputs_ = BindGlobal<zxdg_output_manager_v1>(
            registry, name, &zxdg_output_manager_v1_interface, version, kXdgOutputVersion);
        for (const auto& o : outputs_)
            WatchXdgOutput(*o);
    } else if (is == zwlr_layer_shell_v1_interface.name) {
        layerShell_ = BindGlobal<zwlr_layer_shell_v1>(
            registry, name, &zwlr_layer_shell_v1_interface, version, kLayerShellVersion);
    } else if (is == zwlr_screencopy_manager_v1_interface.name) {
        screenCopy_ = BindGlobal<zwlr_screencopy_manager_v1>(
            registry, name, &zwlr_screencopy_manager_v1_interface, version, kScreenCopyVersion);
    } else if (is == zwp_keyboard_shortcuts_inhibit_manager_v1_interface.name) {
        shortcutsInhibit_ = BindGlobal<zwp_keyboard_shortcuts_inhibit_manager_v1>(
            registry, name, &zwp_keyboard_shortcuts_inhibit_manager_v1_interface, version,
            kShortcutsInhibitVersion);
    } else if (is == wp_fractional_scale_manager_v1_interface.name) {
        fractionalScale_ = BindGlobal<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (is == wp_viewporter_interface.name) {
        viewporter_ =
            BindGlobal<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (is == kde_output_order_v1_interface.name) {
        order_ = BindGlobal<kde_output_order_v1>(registry, name, &kde_output_order_v1_interface,
                                                 version, kOutputOrderVersion);
        kde_output_order_v1_add_listener(order_, &kOrderListener, this);
    } else if (is == wl_output_interface.name) {
        auto output = std::make_unique<Output>();
        output->owner = this;
        output->globalName = name;
        output->output =
            BindGlobal<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion);
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        WatchXdgOutput(*output);
        outputs_.push_back(std::move(output));
    }
}

void WaylandConnection::WatchXdgOutput(Output& output) {
    if (xdgOutputs_ == nullptr || output.xdgOutput != nullptr) return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &output);
}

void WaylandConnection::OutputDone(Output& o) {
    o.describing = false;
    // The logical place and size where xdg-output tells them; else the mode scaled down.
    if (o.xdgOutput != nullptr && !(o.hasLogicalPosition && o.hasLogicalSize)) return;
    MonitorRect logical;
    if (o.xdgOutput != nullptr) {
        logical = o.logicalFromXdg;
    } else {
        logical = MonitorRect{o.geometryPosition.left, o.geometryPosition.top,
                              o.modeWidth / o.scale, o.modeHeight / o.scale};
    }
    const bool changed = !o.ready || !(logical == o.logical) || o.scale != o.bufferScale;
    o.logical = logical;
    o.bufferScale = o.scale;
    o.ready = true;
    if (changed && outputsChanged_) outputsChanged_();
}

bool WaylandConnection::OutputsSettled() const {
    return std::none_of(outputs_.begin(), outputs_.end(),
                        [](const auto& o) { return o->describing; });
}

void WaylandConnection::Remove(uint32_t name) {
    const auto it = std::find_if(outputs_.begin(), outputs_.end(),
                                 [name](const auto& o) { return o->globalName == name; });
    if (it == outputs_.end()) return;
    // Whoever drew on it lets go of it first.
    std::unique_ptr<Output> gone = std::move(*it);
    outputs_.erase(it);
    if (outputRemoved_) outputRemoved_(gone->output);
    DestroyOutput(*gone);
    if (outputsChanged_) outputsChanged_();
}

bool WaylandConnection::Roundtrip() {
    if (broke_) return false;
    if (wl_display_roundtrip(display_) < 0) {
        Break();
        return false;
    }
    return true;
}

bool WaylandConnection::Dispatch(std::chrono::milliseconds wait) {
    if (broke_) return false;
    // The queue may hold events read during an earlier call; they go first.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            Break();
            return false;
        }
    }
    // A full socket (EAGAIN) sends the rest next time; anything else is a broken connection.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display_);
        Break();
        return false;
    }
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(wait.count())) > 0) {
        if (wl_display_read_events(display_) < 0) {
            Break();
            return false;
        }
    } else {
        wl_display_cancel_read(display_);
    }
    if (wl_display_dispatch_pending(display_) < 0) {
        Break();
        return false;
    }
    return true;
}

void WaylandConnection::WatchFromEventLoop() {
    notifier_ =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Dispatch(); });
    // What the handlers asked of the compositor leaves before the loop sleeps.
    QObject::connect(QCoreApplication::eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock,
                     notifier_.get(), [this] {
                         if (broke_) return;
                         wl_display_dispatch_pending(display_);
                         wl_display_flush(display_);
                     });
}

void WaylandConnection::Break() {
    if (broke_) return;
    broke_ = true;
    if (notifier_) notifier_->setEnabled(false);
    if (broken_) broken_();
}
