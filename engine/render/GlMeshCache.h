#pragma once
// GPU copies of meshes, keyed by mesh id: a vertex array with vertex and index buffers. The
// instance attributes of each vertex array read from one shared instance buffer. Copies not
// drawn for a while are freed, so meshes made and dropped at run time do not pile up.
#include "engine/render/Mesh.h"

#include <cstdint>
#include <unordered_map>

namespace engine {

class GlMeshCache {
public:
    struct Entry {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
        std::int64_t lastUsed = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The vertex array for the mesh, uploading it on first use; frame is the current frame number.
    const Entry& get(const Mesh& mesh, std::int64_t frame);
    // Frees copies unused for more than maxAge frames.
    void evict(std::int64_t frame, std::int64_t maxAge);
    // The context they were made in is gone: forgets every copy without deleting it; each mesh
    // is uploaded again when next drawn.
    void forget() { entries_.clear(); }

private:
    std::unordered_map<std::uint64_t, Entry> entries_;
};

} // namespace engine
