// OpenGL entry points for the window build. Mesa's libGL exports every core function, so the
// prototypes are declared directly instead of through a loader. The browser build draws with
// WebGL 2, whose functions are OpenGL ES 3.0's.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif
