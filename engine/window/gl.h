// OpenGL entry points for the window build. Mesa's libGL exports every core function, so the
// prototypes are declared directly instead of through a loader.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
