/*
 * Keeps the list of scenes and switches between them. Load requests only store an index or an
 * operation; beginFrame() acts on them, so the running scene is not torn down under the code that
 * asked. Both kinds of load end in activate(), which unloads the old scene and builds the new one.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

int SceneManager::addScene(std::string name, Builder build) {
    scenes_.push_back({std::move(name), std::move(build)});
    return static_cast<int>(scenes_.size()) - 1;
}

int SceneManager::buildIndexOf(const std::string& name) const {
    // With duplicate names the lowest index wins.
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    // A later request in the same frame overwrites this one.
    pending_ = buildIndex;
}

void SceneManager::loadScene(const std::string& name) {
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("Scene '" + name + "' is not in the build");
        return;
    }
    pending_ = index;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        // A bad index gives an operation that is already done rather than null, so a caller
        // waiting on it does not hang.
        op->done_ = true;
        return op;
    }
    op->index_ = buildIndex;
    async_ = op;
    return op;
}

std::string SceneManager::activeName() const {
    return active_ >= 0 ? scenes_[static_cast<std::size_t>(active_)].name : std::string();
}

void SceneManager::beginFrame() {
    if (async_) {
        auto op = async_;
        // Tested before the counter advances: call 12 gives 0.45, call 24 gives 0.9, and
        // activation comes on call 25 at the earliest.
        if (op->progress_ >= 0.9f && op->allow_) {
            // Cleared before the build, so an asynchronous load requested by the builder is kept;
            // the local op keeps this operation alive.
            async_.reset();
            activate(op->index_);
            op->progress_ = 1.0f;
            op->done_ = true;
        } else if (op->frames_ < kAsyncLoadFrames) {
            ++op->frames_;
            op->progress_ = op->frames_ == kAsyncLoadFrames ? 0.9f : 0.9f * op->frames_ / kAsyncLoadFrames;
        }
    }
    // Comes second, so when both loads fall due in one frame the pending scene is the one that
    // stays.
    if (pending_ >= 0) {
        int index = pending_;
        pending_ = -1;
        activate(index);
    }
}

void SceneManager::activate(int index) {
    engine_.unloadScene();
    // Set between unloading and building: unloading still sees the old index, the builder already
    // sees its own.
    active_ = index;
    Engine::BuildScope scope(engine_);
    scenes_[static_cast<std::size_t>(index)].build(engine_);
}

} // namespace engine
