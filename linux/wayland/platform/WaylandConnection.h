// The connection to the Wayland compositor: the globals the saver uses, the outputs as they
// come, change and go, and the compositor's events read and dispatched from Qt's event loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Outcome.h"
#include "saver/MonitorLayout.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_output;
struct xdg_wm_base;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;
struct kde_output_order_v1;
struct zwp_keyboard_shortcuts_inhibit_manager_v1;
struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
class QSocketNotifier;

class WaylandConnection {
public:
    // One output as the compositor describes it, in its logical coordinates.
    struct Output {
        WaylandConnection* owner = nullptr;
        uint32_t globalName = 0;
        wl_output* output = nullptr;
        zxdg_output_v1* xdgOutput = nullptr;
        MonitorRect logical;
        std::string name;  // as the compositor names it; empty until told
        int refreshMilliHz = 0;
        // Device pixels to each logical one, as of its last done: a surface's buffer scale.
        int bufferScale = 1;
        // Told everything once (its first done); only ready outputs are covered.
        bool ready = false;
        // Its place or size is being told anew: an event of it came since its last done.
        bool describing = false;

        // As the events come, until the next done.
        MonitorRect geometryPosition;  // from wl_output, in case xdg-output is missing
        int modeWidth = 0;
        int modeHeight = 0;
        int scale = 1;
        bool hasLogicalPosition = false;
        bool hasLogicalSize = false;
        MonitorRect logicalFromXdg;
    };

    // Connects to the compositor WAYLAND_DISPLAY names and learns its globals and outputs.
    static Outcome<std::unique_ptr<WaylandConnection>> Connect();
    // Whether a compositor answers at WAYLAND_DISPLAY, without keeping the connection.
    static bool CompositorAnswers();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* Display() const { return display_; }
    wl_compositor* Compositor() const { return compositor_; }
    wl_shm* Shm() const { return shm_; }
    wl_seat* Seat() const { return seat_; }
    // The seat's wl_seat capabilities as last announced (they come right after the bind).
    uint32_t SeatCapabilities() const { return seatCapabilities_; }
    void OnSeatCapabilities(std::function<void(uint32_t)> changed) {
        seatCapabilitiesChanged_ = std::move(changed);
    }
    xdg_wm_base* WmBase() const { return wmBase_; }
    zwlr_layer_shell_v1* LayerShell() const { return layerShell_; }
    zwlr_screencopy_manager_v1* ScreenCopyManager() const { return screenCopy_; }
    // None where the compositor cannot hold its shortcuts back for a surface.
    zwp_keyboard_shortcuts_inhibit_manager_v1* ShortcutsInhibitManager() const {
        return shortcutsInhibit_;
    }
    // None where the compositor tells no fractional scales, or cannot show a buffer at a size
    // of its own; a fractional scale needs both.
    wp_fractional_scale_manager_v1* FractionalScaleManager() const { return fractionalScale_; }
    wp_viewporter* Viewporter() const { return viewporter_; }

    // Every output announced and not yet gone, in the order the compositor announced them.
    const std::vector<std::unique_ptr<Output>>& Outputs() const { return outputs_; }
    // The compositor's own order of the outputs' names, the primary first (KDE's); empty where
    // it keeps none.
    const std::vector<std::string>& OutputOrder() const { return outputOrder_; }

    // An output's description is complete (its done event).
    void OutputDone(Output& output);
    // No output is amid a new description of its place or size.
    bool OutputsSettled() const;

    // Called once an output is ready or has changed, and when one went (after it is gone).
    void OnOutputsChanged(std::function<void()> changed) { outputsChanged_ = std::move(changed); }
    // Called when an output goes, before it is released, so what draws on it lets go first.
    void OnOutputRemoved(std::function<void(wl_output*)> removed) {
        outputRemoved_ = std::move(removed);
    }
    // Called when the compositor closes the connection or it breaks.
    void OnBroken(std::function<void()> broken) { broken_ = std::move(broken); }

    // Sends what was asked and waits until the compositor has answered it all.
    bool Roundtrip();
    // Sends what was asked, then reads and dispatches what has arrived or arrives within the
    // time given (none: only what is there); false once the connection broke.
    bool Dispatch(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // From now on Qt's event loop reads the compositor's events and sends ours before it sleeps.
    void WatchFromEventLoop();

private:
    WaylandConnection() = default;
    void Bind(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void Remove(uint32_t name);
    void WatchXdgOutput(Output& output);
    void Break();

    static const struct wl_registry_listener kRegistryListener;
    static const struct wl_seat_listener kSeatListener;
    static const struct kde_output_order_v1_listener kOrderListener;

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    uint32_t seatCapabilities_ = 0;
    std::function<void(uint32_t)> seatCapabilitiesChanged_;
    xdg_wm_base* wmBase_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    zwlr_screencopy_manager_v1* screenCopy_ = nullptr;
    zwp_keyboard_shortcuts_inhibit_manager_v1* shortcutsInhibit_ = nullptr;
    wp_fractional_scale_manager_v1* fractionalScale_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    kde_output_order_v1* order_ = nullptr;
    std::vector<std::string> outputOrder_;
    std::vector<std::string> orderComing_;  // until the order's done
    std::vector<std::unique_ptr<Output>> outputs_;
    std::function<void()> outputsChanged_;
    std::function<void(wl_output*)> outputRemoved_;
    std::function<void()> broken_;
    bool broke_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};
