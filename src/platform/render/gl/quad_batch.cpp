/*
 * Keeps a vertex buffer that is replaced on each upload beside an index buffer that is rebuilt
 * only when more quads arrive than it covers. Init records the layout and both buffers in one
 * vertex array, so Upload and Draw need no attribute setup; Draw expects that array to be bound
 * through Bind.
 */
#include "platform/render/gl/quad_batch.h"

namespace np::gl {

QuadBatch::~QuadBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ebo_) glDeleteBuffers(1, &ebo_);
}

void QuadBatch::Init(GLsizei stride, const std::vector<Attribute>& attributes) {
    stride_ = stride;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so it is made while the array is bound and not
    // undone before the array is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    for (size_t i = 0; i < attributes.size(); ++i) {
        const Attribute& a = attributes[i];
        glEnableVertexAttribArray(static_cast<GLuint>(i));
        glVertexAttribPointer(static_cast<GLuint>(i), a.size, a.type, a.normalized, stride,
                              reinterpret_cast<void*>(a.offset));
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void QuadBatch::Upload(const void* vertices, int quads) {
    if (quads <= 0) return;
    // With the vertex array bound, the index upload below lands in this batch's own buffer.
    glBindVertexArray(vao_);
    if (quads > indexedQuads_) {
        // Indices only ever grow: 0 1 2, 0 2 3 per quad, clockwise for corners given
        // bottom left, top left, top right, bottom right.
        int capacity = indexedQuads_ > 0 ? indexedQuads_ : 256;
        while (capacity < quads) capacity *= 2;
        // Doubling makes rebuilding rare: 300 quads raise the capacity from 256 to 512, which is
        // 3072 indices.
        std::vector<std::uint32_t> indices(static_cast<size_t>(capacity) * 6);
        for (int q = 0; q < capacity; ++q) {
            const auto base = static_cast<std::uint32_t>(q * 4);
            std::uint32_t* i = &indices[static_cast<size_t>(q) * 6];
            i[0] = base;
            i[1] = base + 1;
            i[2] = base + 2;
            i[3] = base;
            i[4] = base + 2;
            i[5] = base + 3;
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        indexedQuads_ = capacity;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Every call replaces the whole store, so earlier vertices are gone and ranges count from the
    // latest upload.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads) * 4 * stride_, vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void QuadBatch::Draw(int first, int count) const {
    if (count <= 0) return;
    // The offset is in bytes: first = 10 starts at 10 * 6 * 4 = 240.
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 6 * sizeof(std::uint32_t)));
}

}  // namespace np::gl
