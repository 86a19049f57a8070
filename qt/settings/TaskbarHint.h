// Keeps a top-level window out of the task bar and the pager on X11.
#pragma once

class QWidget;

// Sets _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER on the still unmapped window
// (Qt merges its own states into the property when it maps it). Does nothing off X11.
void SkipTaskbar(QWidget& window);
