// Resource numbers shared by the resource scripts and the code.
#pragma once

#define GLIMTUCK_ICON_RESOURCE 100
#define GLIMTUCK_FONT_RESOURCE 200
// Screen Saver Settings list a saver by its string 1, else by its file name.
#define GLIMTUCK_DESCRIPTION_STRING 1
