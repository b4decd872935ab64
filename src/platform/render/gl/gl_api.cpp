/*
 * Turns GL error codes into readable text, and empties the pending errors into one line naming the
 * place that asked.
 */
#include "platform/render/gl/gl_api.h"

namespace np::gl {

const char* ErrorName(GLenum error) {
    switch (error) {
        case GL_NO_ERROR: return "GL_NO_ERROR";
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "GL error";
    }
}

std::string CheckErrors(const char* where) {
    std::string first;
    // The bound ends the loop even if glGetError never returns GL_NO_ERROR; errors after the first
    // are drained but dropped.
    for (int i = 0; i < 16; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        if (first.empty()) first = std::string(where) + ": " + ErrorName(e);
    }
    return first;
}

}  // namespace np::gl
