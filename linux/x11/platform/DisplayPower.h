// The monitors' power as the X server's DPMS extension tells it. DPMS sends no events, so the
// saver loop asks for it now and then.
#pragma once

#include <vector>

#include "saver/DisplaySleep.h"

struct xcb_connection_t;

// Whether the server can tell its monitors' power: it has the DPMS extension and can use it.
bool DpmsCapable(xcb_connection_t* connection);
// The server's monitors' power: one state, as DPMS sets every monitor at once; none when the
// server cannot tell (no DPMS, a failed request). DPMS switched off keeps the monitors on.
std::vector<MonitorPower> DpmsMonitorPower(xcb_connection_t* connection);
