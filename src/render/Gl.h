#pragma once

// The OpenGL API of the renderer: GL 3.3 core on the desktop, GLES 3 / WebGL 2 elsewhere. Only the
// subset the two share is used.
#if defined(__EMSCRIPTEN__) || defined(LANEFIRE_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
