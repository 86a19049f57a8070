// Resource numbers shared by the resource scripts and the code.
#pragma once

#define GLIMTUCK_ICON_RESOURCE 100
#define GLIMTUCK_FONT_RESOURCE 200
