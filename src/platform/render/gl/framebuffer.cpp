/*
 * Creates, reuses, copies and frees offscreen render targets. Ensure compares the request with the
 * stored kind, size and formats and returns at once on a match; otherwise it destroys the old
 * objects, builds and attaches new ones, and asks the driver whether the result is complete. A
 * failed build is torn down again, so an object holds either a complete target or none. CopyTo
 * works between two targets already built with colour and depth. Everything here needs the GL
 * context current, the destructor included once a target exists.
 */
#include "platform/render/gl/framebuffer.h"

#include <cstdio>

#include "platform/render/gl/draw_variants.h"

namespace np::gl {

void Framebuffer::Destroy() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (secondColor_) glDeleteTextures(1, &secondColor_);
    if (depthTexture_) glDeleteTextures(1, &depthTexture_);
    if (depthRenderbuffer_) glDeleteRenderbuffers(1, &depthRenderbuffer_);
    // Zeroing the ids makes a second call harmless and turns valid() false. The stored formats may
    // stay, since Ensure checks fbo_ before comparing them.
    fbo_ = color_ = secondColor_ = depthTexture_ = depthRenderbuffer_ = 0;
    width_ = height_ = 0;
}

namespace {
// The version is asked once, on the first call, and the answer is kept for the rest of the
// process. 4.3 and 5.0 pass, 4.2 and 3.3 do not.
bool HasCopyImage() {
    static const bool has = [] {
        GLint major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        return major > 4 || (major == 4 && minor >= 3);
    }();
    return has;
}
}  // namespace

// The rectangle is taken from this target's lower-left corner (0, 0) and lands at x, y in the
// other one. Both need a depth renderbuffer, as the depth is copied along with the colour.
void Framebuffer::CopyTo(const Framebuffer& target, int x, int y, int width, int height) const {
    if (HasCopyImage()) {
        glCopyImageSubData(color_, GL_TEXTURE_2D, 0, 0, 0, 0, target.color_, GL_TEXTURE_2D, 0, x, y, 0, width, height, 1);
        glCopyImageSubData(depthRenderbuffer_, GL_RENDERBUFFER, 0, 0, 0, 0, target.depthRenderbuffer_, GL_RENDERBUFFER,
                           0, x, y, 0, width, height, 1);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo_);
    // Must follow the two binds, since it reads the formats of the bound framebuffers.
    DrawVariants::NoteBlit(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // A blit that includes depth has to use GL_NEAREST; GL raises an error for linear filtering
    // there. Source and destination sizes are equal, so nothing is scaled.
    glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo_);
}

bool Framebuffer::Ensure(Kind kind, int width, int height, GLenum colorFormat, GLenum depthFormat,
                         std::string* error, GLenum secondColorFormat) {
    // A shadow target has no colour outputs. Clearing the format before the comparison keeps a
    // passed value from forcing a rebuild on each call.
    if (kind != Kind::ColorAndDepth) secondColorFormat = 0;
    if (fbo_ && kind == kind_ && width == width_ && height == height_ && colorFormat == colorFormat_ &&
        depthFormat == depthFormat_ && secondColorFormat == secondColorFormat_) {
        // On this path no binding changes, whereas a rebuild ends with the framebuffer and the
        // active unit's 2D texture unbound.
        return true;
    }
    Destroy();
    kind_ = kind;
    colorFormat_ = colorFormat;
    secondColorFormat_ = secondColorFormat;
    depthFormat_ = depthFormat;
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (kind == Kind::ColorAndDepth) {
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        // With a null pixel pointer no data is transferred; layout and type only have to form a
        // combination GL accepts for the format.
        const GLenum layout = colorFormat == GL_RGB8 ? GL_RGB : GL_RGBA;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colorFormat), width, height, 0, layout, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        if (secondColorFormat) {
            glGenTextures(1, &secondColor_);
            glBindTexture(GL_TEXTURE_2D, secondColor_);
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(secondColorFormat), width, height, 0, GL_RGBA,
                         secondColorFormat == GL_RGBA16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE, nullptr);
            // GL's default minifying filter expects mipmaps. This texture has only level 0, so
            // without a plain filter it would be incomplete and could not be sampled.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, secondColor_, 0);
            const GLenum outputs[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
            // A new framebuffer draws to attachment 0 only; without this call the shader's output
            // 1 would be dropped.
            glDrawBuffers(2, outputs);
        }
        if (depthFormat) {
            glGenRenderbuffers(1, &depthRenderbuffer_);
            glBindRenderbuffer(GL_RENDERBUFFER, depthRenderbuffer_);
            glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRenderbuffer_);
        }
    } else {
        glGenTextures(1, &depthTexture_);
        glBindTexture(GL_TEXTURE_2D, depthTexture_);
        const GLenum type = depthFormat == GL_DEPTH_COMPONENT32F ? GL_FLOAT : GL_UNSIGNED_INT;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(depthFormat), width, height, 0, GL_DEPTH_COMPONENT, type,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Outside the map nothing casts: the border is the far plane.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        // Reads outside the map return depth 1.0, and the GL_LEQUAL comparison below passes for
        // any reference up to 1.0, so such points count as unshadowed.
        const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        // Sampling yields the result of comparing a reference depth with the stored one, not the
        // depth itself, so shaders need a shadow sampler for it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
        // There is no colour attachment, so drawing and reading colour are switched off; desktop
        // GL 3.3 would otherwise report the framebuffer as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    // The status belongs to the bound framebuffer, so it is read before unbinding.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        if (error) {
            *error = "offscreen target " + std::to_string(width) + "x" + std::to_string(height) +
                     " is incomplete (status 0x" + [&] {
                         char hex[16];
                         std::snprintf(hex, sizeof hex, "%04x", status);
                         return std::string(hex);
                     }() + ")";
        }
        // Without this, fbo_ and the stored formats would match the next identical request, and
        // Ensure would return true for an incomplete target.
        Destroy();
        return false;
    }
    return true;
}

}  // namespace np::gl
