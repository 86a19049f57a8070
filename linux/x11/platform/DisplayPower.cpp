// DPMS over xcb: its capability once, its power level when asked.
#include "x11/platform/DisplayPower.h"

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include "qtlayer/X11Connection.h"

namespace {

// xcb closes the connection on a request to an extension the server lacks: asked first (the
// answer is kept by xcb, so only the first asking is a round trip).
bool DpmsPresent(xcb_connection_t* connection) {
    if (connection == nullptr) return false;
    const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(connection, &xcb_dpms_id);
    return dpms != nullptr && dpms->present != 0;
}

}  // namespace

bool DpmsCapable(xcb_connection_t* connection) {
    if (!DpmsPresent(connection)) return false;
    const XcbReply<xcb_dpms_capable_reply_t> capable(
        xcb_dpms_capable_reply(connection, xcb_dpms_capable(connection), nullptr));
    return capable && capable->capable != 0;
}

std::vector<MonitorPower> DpmsMonitorPower(xcb_connection_t* connection) {
    if (!DpmsPresent(connection)) return {};
    const XcbReply<xcb_dpms_info_reply_t> info(
        xcb_dpms_info_reply(connection, xcb_dpms_info(connection), nullptr));
    if (!info) return {};
    if (info->state == 0) return {MonitorPower::On};
    switch (info->power_level) {
        case XCB_DPMS_DPMS_MODE_ON:
            return {MonitorPower::On};
        case XCB_DPMS_DPMS_MODE_STANDBY:
            return {MonitorPower::Standby};
        case XCB_DPMS_DPMS_MODE_SUSPEND:
            return {MonitorPower::Suspend};
        case XCB_DPMS_DPMS_MODE_OFF:
            return {MonitorPower::Off};
        default:
            return {};
    }
}
