#pragma once
// The registry of scenes by build index and name, and scene loading. A load takes effect at the
// start of the next frame; an asynchronous load reports progress and can hold back activation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

class AsyncOperation {
public:
    // 0 to 1; stops at 0.9 while activation is held back.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allow_; }
    void setAllowSceneActivation(bool allow) { allow_ = allow; }

private:
    friend class SceneManager;
    int index_ = -1;
    int frames_ = 0;
    float progress_ = 0.0f;
    bool allow_ = true;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&)>;
    // Frames an asynchronous load takes to reach 0.9.
    static constexpr int kAsyncLoadFrames = 24;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Registers the next build index; returns it.
    int addScene(std::string name, Builder build);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    int buildIndexOf(const std::string& name) const;

    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);

    // -1 before any scene is loaded.
    int activeBuildIndex() const { return active_; }
    std::string activeName() const;

    // Engine: at the start of a frame, advances asynchronous loads and applies a pending load.
    void beginFrame();

private:
    struct Scene {
        std::string name;
        Builder build;
    };
    void activate(int index);

    Engine& engine_;
    std::vector<Scene> scenes_;
    int active_ = -1;
    int pending_ = -1;
    std::shared_ptr<AsyncOperation> async_;
};

} // namespace engine
