#pragma once

#include <string>

#include "platform/render/gl/gl_api.h"

namespace np::gl {

// An offscreen render target: a colour texture (sampled linearly, for upscaling and
// read-back) and a depth buffer; or, for the shadow map, a depth texture alone that shaders
// sample with comparison.
class Framebuffer {
public:
    enum class Kind { ColorAndDepth, ShadowDepth };

    Framebuffer() = default;
    ~Framebuffer() { Destroy(); }
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // (Re)creates the target unless it already has this size and formats. False with the
    // framebuffer status in *error when the driver refuses the combination. A colour target
    // gets a second colour texture (drawn as output 1, read texel for texel) when
    // `secondColorFormat` is given, and no depth buffer when `depthFormat` is 0.
    bool Ensure(Kind kind, int width, int height, GLenum colorFormat, GLenum depthFormat, std::string* error,
                GLenum secondColorFormat = 0);
    void Destroy();

    GLuint fbo() const { return fbo_; }
    GLuint colorTexture() const { return color_; }
    GLuint secondColorTexture() const { return secondColor_; }
    GLuint depthTexture() const { return depthTexture_; }
    GLuint depthRenderbuffer() const { return depthRenderbuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return fbo_ != 0; }

    // Copies a rectangle of colour and depth into another colour-and-depth target of the same
    // formats: a plain memory copy where the context has glCopyImageSubData (GL 4.3), else a
    // blit.
    void CopyTo(const Framebuffer& target, int x, int y, int width, int height) const;

private:
    Kind kind_ = Kind::ColorAndDepth;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint secondColor_ = 0;
    GLuint depthRenderbuffer_ = 0;
    GLuint depthTexture_ = 0;
    GLenum colorFormat_ = 0;
    GLenum secondColorFormat_ = 0;
    GLenum depthFormat_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace np::gl
