/*
 * Hands out successive aligned ranges of one GL buffer, going back to offset 0 on fresh storage
 * when the tail is too short or the capacity has to grow.
 */
#include "engine/render/GlStreamBuffer.h"

#include <cstring>
#include <epoxy/gl.h>

namespace engine {
namespace {
constexpr std::size_t kAlign = 256;
} // namespace

GlStreamBuffer::~GlStreamBuffer() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

std::size_t GlStreamBuffer::upload(const void* data, std::size_t bytes) {
    if (!buffer_) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    bool fresh = allocations_ == 0;
    // Doubles until one upload fits in a quarter of the storage: 300 bytes against a capacity of
    // 1024 gives 2048.
    while (bytes > capacity_ / 4) {
        capacity_ *= 2;
        fresh = true;
    }
    // forget() leaves next_ at capacity_, so the next non-empty upload gets here and gives the new
    // buffer its storage.
    if (fresh || next_ + bytes > capacity_) {
        // A new allocation, or the old storage orphaned: draws still queued keep theirs.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
        if (fresh) ++allocations_;
        next_ = 0;
    }
    const std::size_t at = next_;
    if (bytes > 0) {
        void* p = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                                   GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (p) {
            std::memcpy(p, data, bytes);
            glUnmapBuffer(GL_ARRAY_BUFFER);
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
        }
    }
    // Rounds the end up to a multiple of kAlign: 300 bytes at 0 make the next offset 512.
    next_ = (at + bytes + kAlign - 1) / kAlign * kAlign;
    return at;
}

} // namespace engine
