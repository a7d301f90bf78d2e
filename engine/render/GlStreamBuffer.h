#pragma once
// A vertex buffer refilled every frame without re-allocating it: each upload takes the next free
// range of one buffer of fixed capacity, written through an unsynchronised mapping (no draw still
// reads a range that has not been reached again). When the rest of the buffer is too short the
// whole storage is orphaned and filling starts again at its front, so the driver hands over fresh
// memory instead of waiting for the GPU. It grows only when one upload needs more than a quarter
// of it, which steady frames never do.
#include <cstddef>

namespace engine {

class GlStreamBuffer {
public:
    explicit GlStreamBuffer(std::size_t capacity) : capacity_(capacity) {}
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    // Copies bytes into the buffer and leaves it bound to GL_ARRAY_BUFFER; returns the offset
    // they start at.
    std::size_t upload(const void* data, std::size_t bytes);
    unsigned id() const { return buffer_; }
    std::size_t capacity() const { return capacity_; }
    // Times the storage was allocated (the first time included).
    int allocations() const { return allocations_; }
    // The GL context went away with the buffer: the next upload makes it again at the same size.
    void forget() {
        buffer_ = 0;
        next_ = capacity_;
    }

private:
    unsigned buffer_ = 0;
    std::size_t capacity_;
    std::size_t next_ = 0;
    int allocations_ = 0;
};

} // namespace engine
