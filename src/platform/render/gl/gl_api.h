#pragma once

// The OpenGL 3.3 core API, linked straight from the system's GL dispatch library (GLVND's
// libOpenGL), which routes every call to the context current on this thread, whether SDL
// made it through GLX, EGL or the offscreen driver. Only src/platform/render and
// src/platform/window include this.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

#include <string>

namespace np::gl {

// "GL_INVALID_OPERATION" and friends, for error lines.
const char* ErrorName(GLenum error);

// Drains the GL error queue; returns the first error as "<where>: GL_..." or empty.
std::string CheckErrors(const char* where);

}  // namespace np::gl
