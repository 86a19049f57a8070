// The raw movements of the pointer's devices, heard on Qt's connection to the X server.
#include "x11/platform/DeviceMotions.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QByteArray>
#include <QCoreApplication>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "qtlayer/X11Connection.h"

// Last: the protocol's headers define macros (None, KeyPress...) Qt's headers must not see.
#include <X11/extensions/XI2proto.h>
#include <sys/uio.h>

namespace {

constexpr char kExtension[] = "XInputExtension";

// The input extension's major opcode; none without it.
std::optional<uint8_t> InputExtension(xcb_connection_t* connection) {
    const std::string name = kExtension;
    const XcbReply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
        connection,
        xcb_query_extension(connection, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr));
    if (!reply || reply->present == 0) return std::nullopt;
    return reply->major_opcode;
}

// Asks for the raw movements of every master pointer's devices, on the root window: the server
// sends those whoever holds a grab. True once the server took the request.
bool SelectRawMotion(xcb_connection_t* connection, uint8_t opcode) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return false;
    struct Request {
        xXISelectEventsReq head;
        xXIEventMask mask;
        uint8_t bits[4];
    } request{};
    static_assert(sizeof(Request) == sz_xXISelectEventsReq + sizeof(xXIEventMask) + 4);
    request.head.reqType = opcode;
    request.head.ReqType = X_XISelectEvents;
    request.head.length = sizeof(Request) / 4;
    request.head.win = screen->root;
    request.head.num_masks = 1;
    request.mask.deviceid = XIAllMasterDevices;
    request.mask.mask_len = 1;
    request.bits[XI_RawMotion >> 3] = static_cast<uint8_t>(1U << (XI_RawMotion & 7));

    // xcb uses the two entries before the request's own.
    iovec parts[3] = {{}, {}, {&request, sizeof(request)}};
    const xcb_protocol_request_t protocol{1, nullptr, 0, 1};
    const unsigned int sequence =
        xcb_send_request(connection, XCB_REQUEST_CHECKED | XCB_REQUEST_RAW, parts + 2, &protocol);
    if (sequence == 0) return false;
    const XcbReply<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_void_cookie_t{sequence}));
    return !error;
}

}  // namespace

DeviceMotions::~DeviceMotions() {
    if (opcode_ >= 0 && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

void DeviceMotions::Start() {
    if (opcode_ >= 0) return;
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) return;
    const std::optional<uint8_t> opcode = InputExtension(connection);
    // Refused where Qt did not announce XInput 2 on this connection.
    if (!opcode || !SelectRawMotion(connection, *opcode)) return;
    opcode_ = *opcode;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

std::optional<bool> DeviceMotions::MadeByADevice(uint64_t serverTime) const {
    if (opcode_ < 0) return std::nullopt;
    // X's times are 32-bit milliseconds.
    const auto time = static_cast<uint32_t>(serverTime);
    const auto end = times_.begin() + static_cast<std::ptrdiff_t>(count_);
    return std::find(times_.begin(), end, time) != end;
}

bool DeviceMotions::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (opcode_ < 0 || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != GenericEvent) return false;
    xXIRawEvent raw;
    std::memcpy(&raw, message, sizeof(raw));
    if (raw.extension != opcode_ || raw.evtype != XI_RawMotion) return false;
    times_[next_] = raw.time;
    next_ = (next_ + 1) % kKept;
    count_ = std::min(count_ + 1, kKept);
    return true;  // ours alone: Qt asked for none
}
