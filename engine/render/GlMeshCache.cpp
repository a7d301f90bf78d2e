/*
 * Uploads a mesh the first time its id is asked for and stamps the entry with the frame on each
 * request, which is the age evict later judges by. An id already held is returned without looking
 * at the mesh data, so changed geometry needs a new id. A GL context must be current throughout,
 * the destructor included.
 */
#include "engine/render/GlMeshCache.h"

#include <epoxy/gl.h>

namespace engine {
namespace {
void release(GlMeshCache::Entry& e) {
    glDeleteVertexArrays(1, &e.vao);
    glDeleteBuffers(1, &e.vbo);
    glDeleteBuffers(1, &e.ibo);
}
} // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [id, e] : entries_) release(e);
}

const GlMeshCache::Entry& GlMeshCache::get(const Mesh& mesh, std::int64_t frame) {
    auto it = entries_.find(mesh.id());
    if (it != entries_.end()) {
        it->second.lastUsed = frame;
        return it->second;
    }
    Entry e;
    e.lastUsed = frame;
    e.indexCount = static_cast<int>(mesh.indices().size());
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    // The vertex array records this binding, so it must happen while e.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    // Locations 2 to 5 are the columns of the model matrix and 6 the tint; divisor 1 advances them
    // once per instance instead of per vertex.
    for (GLuint loc = 2; loc <= 6; ++loc) glVertexAttribDivisor(loc, 1);
    glBindVertexArray(0);
    return entries_.emplace(mesh.id(), e).first->second;
}

void GlMeshCache::evict(std::int64_t frame, std::int64_t maxAge) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With maxAge 100, an entry last used in frame 50 stays in frame 150 and goes in 151.
        if (frame - it->second.lastUsed > maxAge) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
