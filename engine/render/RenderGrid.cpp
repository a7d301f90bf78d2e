#include "engine/render/RenderGrid.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// A renderer's place in the grid when it is not in a cell.
constexpr int kOff = -3;       // disabled: not in the grid
constexpr int kPending = -2;   // waiting for settle(); its slot is its place in the pending list
constexpr int kUnfiled = -1;   // enabled but without a mesh

constexpr int kWideCell = 0;

std::uint64_t cellKey(glm::vec3 p) {
    auto axis = [](float v) {
        // Whatever lies beyond the reach of an int of cells (or at NaN) shares the edge cells,
        // so the conversion is always defined.
        constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
        const float cell = std::floor(v / RenderGrid::kCellSize);
        const float clamped = std::isnan(cell) ? 0.0f : std::clamp(cell, -kLimit, kLimit);
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(clamped));
    };
    return (static_cast<std::uint64_t>(axis(p.x)) << 32) | axis(p.z);
}

} // namespace

void RenderGrid::add(MeshRenderer& r) {
    if (r.grid_ && r.grid_ != this) r.grid_->remove(r);
    if (r.gridCell_ != kOff) return;
    r.grid_ = this;
    r.gridCell_ = kPending;
    r.gridSlot_ = static_cast<int>(pending_.size());
    pending_.push_back(&r);
}

void RenderGrid::remove(MeshRenderer& r) {
    take(r);
    r.gridCell_ = kOff;
    r.grid_ = nullptr;
}

bool RenderGrid::holds(const MeshRenderer& r) const { return r.grid_ == this; }

void RenderGrid::moved(MeshRenderer& r) {
    if (r.gridCell_ < 0) {
        remeshed(r);
        return;
    }
    if (r.gridNudge_ >= 0) return;
    r.gridNudge_ = static_cast<int>(nudged_.size());
    nudged_.push_back(&r);
}

void RenderGrid::remeshed(MeshRenderer& r) {
    if (r.gridCell_ == kOff || r.gridCell_ == kPending) return;
    take(r);
    add(r);
}

bool RenderGrid::withinNudge(const MeshRenderer& r, const Entry& e) {
    // Reading the sphere re-arms the renderer's change notice.
    const MeshRenderer::WorldSphere& s = r.worldSphere();
    const float filedRadius = e.radius - kNudge;
    const float turn = std::fabs(glm::dot(r.transform().rotation(), r.filedRotation_));
    const float angle = 2.0f * std::acos(std::min(turn, 1.0f));
    return glm::distance(s.centre, e.centre) + std::fabs(s.radius - filedRadius) + filedRadius * angle <= kNudge;
}

// Takes the renderer out of its cell or the pending list; its state is left to the caller.
void RenderGrid::take(MeshRenderer& r) {
    if (const int n = r.gridNudge_; n >= 0) {
        nudged_[static_cast<std::size_t>(n)] = nudged_.back();
        nudged_[static_cast<std::size_t>(n)]->gridNudge_ = n;
        nudged_.pop_back();
        r.gridNudge_ = -1;
    }
    const int slot = r.gridSlot_;
    if (r.gridCell_ == kPending) {
        pending_[static_cast<std::size_t>(slot)] = pending_.back();
        pending_[static_cast<std::size_t>(slot)]->gridSlot_ = slot;
        pending_.pop_back();
    } else if (r.gridCell_ >= 0) {
        Cell& c = cells_[static_cast<std::size_t>(r.gridCell_)];
        if (still(c.entries[static_cast<std::size_t>(slot)])) ++c.stillVersion;
        c.entries[static_cast<std::size_t>(slot)] = c.entries.back();
        c.entries[static_cast<std::size_t>(slot)].renderer->gridSlot_ = slot;
        c.entries.pop_back();
        --filed_;
        if (!c.wide && !c.loose) {
            c.loose = true;
            loose_.push_back(r.gridCell_);
        }
    }
    r.gridCell_ = kOff;
    r.gridSlot_ = -1;
}

void RenderGrid::settle() {
    ++settles_;
    if (cells_.empty()) cells_.push_back(Cell{glm::vec3(0.0f), 0.0f, true, false, 0, kNever, {}});
    for (MeshRenderer* r : nudged_) {
        r->gridNudge_ = -1;
        const Cell& c = cells_[static_cast<std::size_t>(r->gridCell_)];
        if (withinNudge(*r, c.entries[static_cast<std::size_t>(r->gridSlot_)])) continue;
        take(*r);
        add(*r);
    }
    nudged_.clear();
    // Filing reads each renderer's pose, which re-arms its change notice.
    for (MeshRenderer* r : pending_) file(*r);
    pending_.clear();
    for (int i : loose_) refit(cells_[static_cast<std::size_t>(i)]);
    loose_.clear();
    for (Cell& c : cells_) {
        if (c.nextStill > settles_) continue;
        // Members that left before their time leave nothing to change.
        bool became = false;
        c.nextStill = kNever;
        for (const Entry& e : c.entries) {
            if (e.filedAt + kStillSettles == settles_) became = true;
            else if (!still(e)) c.nextStill = std::min(c.nextStill, e.filedAt + kStillSettles);
        }
        if (became) ++c.stillVersion;
    }
}

void RenderGrid::file(MeshRenderer& r) {
    r.gridSlot_ = -1;
    if (!r.mesh()) {
        r.gridCell_ = kUnfiled;
        return;
    }
    MeshRenderer::WorldSphere s = r.worldSphere();
    s.radius += kNudge;
    r.filedRotation_ = r.transform().rotation();
    int index = kWideCell;
    if (s.radius <= kCellSize) {
        auto [it, added] = cellIndex_.try_emplace(cellKey(s.centre), static_cast<int>(cells_.size()));
        if (added) cells_.push_back(Cell{s.centre, 0.0f, false, false, 0, kNever, {}});
        index = it->second;
    }
    Cell& c = cells_[static_cast<std::size_t>(index)];
    if (!c.wide) {
        if (c.entries.empty()) {
            c.centre = s.centre;
            c.radius = s.radius;
        } else {
            // Grow the cell's sphere just enough to hold the new one.
            const glm::vec3 d = s.centre - c.centre;
            const float dist = glm::length(d);
            if (dist + s.radius > c.radius) {
                if (dist + c.radius <= s.radius) {
                    c.centre = s.centre;
                    c.radius = s.radius;
                } else {
                    const float radius = (dist + c.radius + s.radius) * 0.5f;
                    c.centre += d * ((radius - c.radius) / dist);
                    c.radius = radius;
                }
            }
        }
    }
    r.gridCell_ = index;
    r.gridSlot_ = static_cast<int>(c.entries.size());
    c.entries.push_back(Entry{s.centre, s.radius, &r, settles_});
    c.nextStill = std::min(c.nextStill, settles_ + kStillSettles);
    ++filed_;
}

// A sphere around the members' spheres again, from the box around them.
void RenderGrid::refit(Cell& c) {
    c.loose = false;
    if (c.entries.empty()) {
        c.radius = 0.0f;
        return;
    }
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const Entry& e : c.entries) {
        lo = glm::min(lo, e.centre);
        hi = glm::max(hi, e.centre);
    }
    c.centre = (lo + hi) * 0.5f;
    c.radius = 0.0f;
    for (const Entry& e : c.entries) c.radius = std::max(c.radius, glm::length(e.centre - c.centre) + e.radius);
}

} // namespace engine
