/*
 * Turns GLSL text into GL program objects, either two stages linked together or one separable
 * stage for a pipeline. Both ways put a prelude and the defines before the source, fold the
 * driver's log into a one-line error on failure, and pass a program to Take once it has linked. A
 * failed rebuild therefore leaves the program held before in place. The destructor makes GL calls
 * too, so a context must still be current then.
 */
#include "platform/render/gl/shader_program.h"

#include <vector>

#include "platform/render/gl/draw_variants.h"

namespace np::gl {

namespace {
const char* kPrelude =
    "#version 330 core\n"
    "precision highp float;\n";
// Stages built on their own meet by the locations their outputs and inputs are given.
const char* kStagePrelude =
    "#version 330 core\n"
    "#extension GL_ARB_separate_shader_objects : require\n"
    "precision highp float;\n";

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // An empty log may be reported as length 0 or 1. The buffer then still holds one zero byte, so
    // the string built from it ends.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    std::string log(text.data());
    for (char& c : log) {
        if (c == '\n') c = ' ';  // one error line
    }
    return log;
}

// GLSL wants #version before all else, so the prelude leads. The parts are joined with nothing
// between them, so each #define must bring its own newline.
GLuint Compile(GLenum stage, const std::string& defines, const char* source, std::string* log) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {kPrelude, defines.c_str(), source};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        *log = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

int liveCount = 0;
}  // namespace

ShaderProgram::~ShaderProgram() { Take(0); }

int ShaderProgram::live() { return liveCount; }

// Releases the old program before adopting the new one; Take(0) only releases. Replacing one
// program by another leaves the count as it was (1 - 1 + 1). Uniform locations fetched from the
// old program do not carry over.
void ShaderProgram::Take(GLuint program) {
    if (id_) {
        glDeleteProgram(id_);
        --liveCount;
    }
    id_ = program;
    if (id_) ++liveCount;
}

bool ShaderProgram::Build(const std::string& name, const std::string& defines, const char* vertexSource,
                          const char* fragmentSource, std::string* error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertexSource, &log);
    if (!vs) {
        *error = "shader \"" + name + "\": vertex stage does not compile: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragmentSource, &log);
    if (!fs) {
        // Nothing owns the compiled vertex stage yet, so it is freed by hand.
        glDeleteShader(vs);
        *error = "shader \"" + name + "\": fragment stage does not compile: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Detached, the stages are deleted now rather than with the program: an attached stage
    // keeps its compiled form, about 120 KB a program on the software rasteriser.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        *error = "shader \"" + name + "\": does not link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    Take(program);
    DrawVariants::NameProgram(program, name);
    return true;
}

bool ShaderProgram::BuildStage(const std::string& name, GLenum stage, const std::string& defines,
                               const char* source, std::string* error) {
    const char* parts[] = {kStagePrelude, defines.c_str(), source};
    const GLuint program = glCreateShaderProgramv(stage, 3, parts);
    GLint ok = 0;
    // Creation can return 0; ok then stays 0 and the failure branch must not ask for a log.
    if (program) glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        const char* what = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
        *error = "shader \"" + name + "\": " + what + " stage does not build on its own: " +
                 (program ? InfoLog(program, true) : std::string("no program object"));
        if (program) glDeleteProgram(program);
        return false;
    }
    Take(program);
    DrawVariants::NameProgram(program, name);
    return true;
}

// A sampler the variant's defines cut out has location -1 and is skipped, so a caller need not
// know which samplers exist.
void ShaderProgram::BindSampler(const char* name, int unit) const {
    const GLint location = Uniform(name);
    if (location >= 0) glUniform1i(location, unit);
}

}  // namespace np::gl
