#pragma once

#include <string>

#include "platform/render/gl/gl_api.h"

namespace np::gl {

// A linked GLSL program. Sources are written for GLSL 3.30 core and GLSL ES 3.00 alike: the
// program prepends the version line, a precision line and the given #defines.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links. On failure returns false with the program name, the stage and the
    // compiler's log in *error.
    bool Build(const std::string& name, const std::string& defines, const char* vertexSource,
               const char* fragmentSource, std::string* error);
    // One stage on its own, to be combined with others in a program pipeline: a vertex stage
    // built so is compiled to machine code once for every fragment stage it is used with,
    // where a linked program would compile its own copy (the outputs no fragment stage of
    // that program reads are cut out).
    bool BuildStage(const std::string& name, GLenum stage, const std::string& defines, const char* source,
                    std::string* error);

    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    // Binds a sampler uniform to a texture unit once; the program must be in use.
    void BindSampler(const char* name, int unit) const;

    // Programs (linked ones and stages built on their own) held now, in every context: the
    // software rasteriser keeps up to a megabyte and a half of its heap for each.
    static int live();

private:
    void Take(GLuint program);
    GLuint id_ = 0;
};

}  // namespace np::gl
