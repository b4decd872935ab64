#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/gl/gl_api.h"

namespace np::gl {

// A vertex array of quads (four vertices each, two triangles), refilled once per frame before
// the first draw and then drawn in ranges. Fresh storage every frame, so filling it never
// waits for last frame's draws.
class QuadBatch {
public:
    struct Attribute {
        GLint size;
        GLenum type;
        GLboolean normalized;
        size_t offset;
    };

    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Describes the vertex layout; call once.
    void Init(GLsizei stride, const std::vector<Attribute>& attributes);
    // Uploads `quads` quads of vertex data (4 * stride bytes each).
    void Upload(const void* vertices, int quads);
    // Draws quads [first, first + count); the batch's vertex array must be bound.
    void Bind() const { glBindVertexArray(vao_); }
    void Draw(int first, int count) const;

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    GLsizei stride_ = 0;
    int indexedQuads_ = 0;
};

}  // namespace np::gl
