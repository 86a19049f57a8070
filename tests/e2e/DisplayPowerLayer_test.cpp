// The monitors' power as the X11 saver asks the X server for it. Xvfb and Xorg's dummy driver
// have no DPMS: the answer is that nothing is known, and the connection stays usable (xcb
// closes one that sends a request to an extension the server lacks). A server that has DPMS
// reads back each level it is forced to.
#include <gtest/gtest.h>
#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <memory>
#include <string>
#include <vector>

#include "XHarness.h"
#include "qtlayer/X11Connection.h"
#include "x11/platform/DisplayPower.h"

namespace {

void ExpectThePowerAsTheServerTellsIt(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    if (!DpmsCapable(connection)) {
        EXPECT_EQ(DpmsMonitorPower(connection), std::vector<MonitorPower>{});
    } else {
        struct Level {
            uint16_t dpms;
            MonitorPower power;
        };
        for (const Level& level : {Level{XCB_DPMS_DPMS_MODE_OFF, MonitorPower::Off},
                                   Level{XCB_DPMS_DPMS_MODE_STANDBY, MonitorPower::Standby},
                                   Level{XCB_DPMS_DPMS_MODE_ON, MonitorPower::On}}) {
            xcb_dpms_enable(connection);
            xcb_dpms_force_level(connection, level.dpms);
            EXPECT_EQ(DpmsMonitorPower(connection), std::vector<MonitorPower>{level.power});
        }
    }
    // Still connected: a round trip answers.
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    EXPECT_TRUE(focus);
    EXPECT_EQ(xcb_connection_has_error(connection), 0);
    xcb_disconnect(connection);
}

}  // namespace

TEST(DisplayPowerLayer, XvfbTellsNothingAndTheConnectionStays) {
    e2e::Xvfb server(640, 480);
    ASSERT_TRUE(server.Ok());
    ExpectThePowerAsTheServerTellsIt(server.Name());
}

TEST(DisplayPowerLayer, XorgsDummyDriverTellsItsPowerIfAny) {
    std::string why;
    std::unique_ptr<e2e::Xvfb> server = e2e::Xvfb::DummyXorg(why);
    if (!server) GTEST_SKIP() << why;
    ASSERT_TRUE(server->Ok()) << why;
    ExpectThePowerAsTheServerTellsIt(server->Name());
}
