// The browser build draws through WebGL2, which is OpenGL ES 3.0: the engine's GL code includes
// <epoxy/gl.h> on every build, and on this one that name brings Emscripten's ES 3.0 header.
#pragma once

#include <GLES3/gl3.h>
