/*
 * Builds scene objects, walks their components through the life steps (awake, onEnable, start,
 * onDisable, onDestroy) and runs the frame that drives them. Objects are owned in one list, while
 * components are also listed by raw pointer for each repeating step, so memory is freed only in
 * compact(), after those lists are pruned. Building, starting and destroying all go through
 * queues: build scopes hold back the first steps, starts wait for the next frame's start phase,
 * and destroy() only marks and queues. The flags on each component (awoken_, live_, started_,
 * destroyed_) decide which step may run, and are set so that a step calling back into the engine
 * does not run twice.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {
Engine* g_current = nullptr;

// Every object of the tree under root, depth first, root included.
void collectTree(GameObject* root, std::vector<GameObject*>& out) {
    // Parents come before their children in the list, and out is appended to, so one list can
    // gather several trees.
    out.push_back(root);
    for (Transform* ch : root->transform().children()) collectTree(&ch->gameObject(), out);
}

// Objects under root that are active in the hierarchy, given that root is.
void collectActiveTree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    // A child switched off itself hides its whole subtree, so the walk does not go below it.
    for (Transform* ch : root->transform().children())
        if (ch->gameObject().activeSelf()) collectActiveTree(&ch->gameObject(), out);
}
// Lists for the walks of activation and reparenting, reused so that moving pooled objects in
// and out of play allocates nothing once they have grown. One pair per nesting level: an
// enable step may activate another tree while one is being walked.
constexpr std::size_t kWalkRoom = 1024;
struct WalkLists {
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
};
// Holds one nesting level's lists for as long as the lease lives. Leases must end in the reverse
// order they were taken, since depth_ is a plain counter shared by them. The lists sit behind
// unique_ptr so that references an outer walk holds stay valid when a deeper one grows the pool.
class WalkListLease {
public:
    WalkListLease() {
        if (depth_ == pool().size()) {
            // Room for a large tree from the start, so activating the first big car of a run
            // does not grow them.
            pool().push_back(std::make_unique<WalkLists>());
            pool().back()->objects.reserve(kWalkRoom);
            pool().back()->components.reserve(4 * kWalkRoom);
        }
        lists_ = pool()[depth_++].get();
        lists_->objects.clear();
        lists_->components.clear();
    }
    ~WalkListLease() { --depth_; }
    WalkListLease(const WalkListLease&) = delete;
    WalkListLease& operator=(const WalkListLease&) = delete;
    std::vector<GameObject*>& objects() { return lists_->objects; }
    std::vector<Component*>& components() { return lists_->components; }

private:
    static std::vector<std::unique_ptr<WalkLists>>& pool() {
        static std::vector<std::unique_ptr<WalkLists>> lists;
        return lists;
    }
    static inline std::size_t depth_ = 0;
    WalkLists* lists_ = nullptr;
};
} // namespace

Engine::Engine() : scenes_(*this) {
    if (g_current) Log::error("A second engine was created; the newest one is current");
    g_current = this;
}

Engine::~Engine() {
    // Runs while every member, routines_ included, is still whole and current() still answers, so
    // destroy steps can reach the engine.
    destroyAllObjects();
    routines_.stopEverything();
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::current() { return g_current; }

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* o = objects_.back().get();
    // With false the object keeps its local pose under the new parent instead of its place in the
    // world.
    if (parent) o->setParent(parent, false);
    return o;
}

void Engine::destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    // The whole tree is marked at once so find() skips it from now on, but only the root is
    // queued: tearDown() collects the tree again and so catches children added in between.
    std::vector<GameObject*> tree;
    collectTree(object, tree);
    for (GameObject* o : tree) o->destroyPending_ = true;
    destroyQueue_.push_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || component->destroyed_) return;
    // Nothing is marked here, so a component can be queued twice; the second pass does nothing, as
    // disableComponent() and finishComponent() return early on one already finished.
    destroyComponentQueue_.push_back(component);
}

GameObject* Engine::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyPending_ && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::rootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->destroyPending_) out.push_back(o.get());
    return out;
}

// --- lifecycle

void Engine::registerComponent(Component* c) {
    components_.push_back(c);
    // steps_ must be set before this call: a step missing from it is never run for this component.
    if (c->steps_ & Component::kFixedUpdate) fixedUpdaters_.push_back(c);
    if (c->steps_ & Component::kUpdate) updaters_.push_back(c);
    if (c->steps_ & Component::kLateUpdate) lateUpdaters_.push_back(c);
    if (buildDepth_ > 0) {
        c->queued_ = true;
        buildQueue_.push_back(c);
        return;
    }
    // On an inactive object even awake waits, until activationChanged() finds the component.
    if (!c->gameObject().activeInHierarchy()) return;
    awakeComponent(c);
    // Checked again because awake may have switched the component or its object off.
    if (c->enabled_ && c->gameObject().activeInHierarchy() && !c->destroyed_) enableComponent(c);
}

void Engine::awakeComponent(Component* c) {
    if (c->awoken_ || c->destroyed_) return;
    // Set before the call, so an awake that activates objects cannot get itself run again.
    c->awoken_ = true;
    c->awake();
}

void Engine::enableComponent(Component* c) {
    if (c->live_ || c->destroyed_) return;
    c->live_ = true;
    c->onEnable();
    // onEnable may have disabled the component again, in which case live_ is false and no start is
    // queued. started_ keeps start to once in a lifetime, however often the component is enabled.
    if (!c->started_ && !c->startQueued_ && c->live_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void Engine::disableComponent(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    c->onDisable();
}

Engine::BuildScope::BuildScope(Engine& e) : engine_(e) { ++engine_.buildDepth_; }

Engine::BuildScope::~BuildScope() {
    // Only the outermost scope flushes: with two open, the inner one takes the depth from 2 to 1
    // and nothing runs, then the outer one reaches 0 and the queue is worked off.
    if (--engine_.buildDepth_ == 0) engine_.flushBuildQueue();
}

void Engine::flushBuildQueue() {
    // Creation steps may build more; those land in a new queue and are flushed in turn.
    while (!buildQueue_.empty()) {
        std::vector<Component*> batch;
        // Taking the queue out lets steps add to buildQueue_ without disturbing the loops over
        // this batch.
        batch.swap(buildQueue_);
        for (Component* c : batch) {
            // A component on an inactive object leaves the queue without its awake; with the mark
            // cleared, a later activation can give it.
            c->queued_ = false;
            if (!c->destroyed_ && c->gameObject().activeInHierarchy()) awakeComponent(c);
        }
        // A second pass, so that every awake of the batch has run before the first onEnable, which
        // may then rely on its siblings being set up.
        for (Component* c : batch)
            if (c->awoken_ && c->enabled_ && !c->destroyed_ && c->gameObject().activeInHierarchy())
                enableComponent(c);
    }
}

void Engine::activationChanged(GameObject* root, bool nowActive) {
    WalkListLease lease;
    std::vector<GameObject*>& tree = lease.objects();
    collectActiveTree(root, tree);
    std::vector<Component*>& comps = lease.components();
    // The components are listed before any step runs, since a step may add components or move
    // objects and so change the containers being walked.
    for (GameObject* o : tree)
        for (const auto& c : o->components_) comps.push_back(c.get());
    if (nowActive) {
        // Queued components are left to flushBuildQueue(). The activity test is repeated in each
        // loop because an earlier step may have switched part of the tree off again.
        for (Component* c : comps)
            if (!c->queued_ && c->gameObject().activeInHierarchy()) awakeComponent(c);
        for (Component* c : comps)
            if (c->awoken_ && c->enabled_ && c->gameObject().activeInHierarchy()) enableComponent(c);
    } else {
        for (Component* c : comps) {
            // An earlier disable step may have made this object active again; it then keeps
            // running.
            if (c->gameObject().activeInHierarchy()) continue;
            disableComponent(c);
            routines_.stopAll(c);
        }
    }
}

void Engine::parentChanged(GameObject* object, bool wasActive) {
    bool nowActive = object->activeInHierarchy();
    // Done before the lease below is taken, so both walks can use the same pair of lists, and
    // components have their enable or disable steps behind them when they hear of the new parent.
    if (wasActive != nowActive) activationChanged(object, nowActive);
    WalkListLease lease;
    std::vector<GameObject*>& tree = lease.objects();
    collectTree(object, tree);
    std::vector<Component*>& comps = lease.components();
    for (GameObject* o : tree)
        for (const auto& c : o->components_)
            if (c->awoken_ && !c->destroyed_) comps.push_back(c.get());
    for (Component* c : comps) c->onTransformParentChanged();
}

void Engine::runStarts() {
    // Copied, not swapped: the queue keeps its room. Starts queued by a start wait for the next frame.
    std::vector<Component*>& batch = startBatch_;
    batch.assign(startQueue_.begin(), startQueue_.end());
    startQueue_.clear();
    for (Component* c : batch) {
        // Cleared even when start is skipped: a component disabled before its start drops out
        // here, and enabling it later queues it again.
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->live_) continue;
        c->started_ = true;
        c->start();
    }
}

// --- destruction

// The one way anything is destroyed: the lone components and the trees in the queues get their
// disable steps, then their destroy steps, and so does whatever those steps queue in turn. Only
// when the queues are empty is the memory freed, so nothing still listed for a step is freed.
void Engine::processDestroyQueue() {
    if (destroyQueue_.empty() && destroyComponentQueue_.empty()) return;
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Component*> comps;
        // Components go before trees in each round. If a lone component's onDestroy destroys an
        // object, that object is torn down in this same round; if the object's own steps then
        // queue a component, the loop goes round once more.
        comps.swap(destroyComponentQueue_);
        for (Component* c : comps) {
            disableComponent(c);
            finishComponent(c);
        }
        std::vector<GameObject*> roots;
        roots.swap(destroyQueue_);
        tearDown(roots);
    }
    needsCompact_ = true;
    compact();
}

void Engine::finishComponent(Component* c) {
    if (c->destroyed_) return;
    // onDestroy is paired with awake, so a component that never woke gets none. Routines are
    // stopped after it, which also ends those it started, and destroyed_ is still false while it
    // runs.
    if (c->awoken_) c->onDestroy();
    routines_.stopAll(c);
    c->destroyed_ = true;
    c->life_.end();
}

void Engine::tearDown(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    // Skips roots torn down in an earlier round. One listed twice in this round, or listed along
    // with its parent, is merely walked twice, and the live_ and destroyed_ flags keep its steps
    // from repeating.
    for (GameObject* r : roots)
        if (!r->tornDown_) collectTree(r, all);
    // Needed for roots that unloadScene() and destroyAllObjects() queue directly, and for children
    // added after destroy() marked the tree.
    for (GameObject* o : all) o->destroyPending_ = true;
    // Disable steps first, then destroy steps; the memory goes later, in compact().
    for (GameObject* o : all)
        for (const auto& c : o->components_) disableComponent(c.get());
    for (GameObject* o : all)
        for (const auto& c : o->components_) finishComponent(c.get());
    // Only the roots are unhooked, so that a surviving parent keeps no pointer to freed memory;
    // links inside a tree go with it.
    for (GameObject* r : roots) {
        Transform& t = r->transform();
        if (Transform* p = t.parent()) {
            auto& sib = p->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
            t.parent_ = nullptr;
            t.changed();
        }
    }
    for (GameObject* o : all) {
        o->tornDown_ = true;
        o->life_.end();
    }
}

void Engine::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    auto dead = [](Component* c) { return c->destroyed_; };
    // The raw pointer lists are pruned before the owners below free anything, because the test
    // reads destroyed_ from the component itself. Survivors keep their order.
    for (std::vector<Component*>* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead), startQueue_.end());
    buildQueue_.erase(std::remove_if(buildQueue_.begin(), buildQueue_.end(), dead), buildQueue_.end());
    // Components destroyed alone are freed from their object; whole objects are freed here, once
    // their destroy steps have run.
    for (auto& o : objects_) {
        auto& cs = o->components_;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }), cs.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->tornDown_; }),
                   objects_.end());
}

void Engine::unloadScene() {
    // Subsystems hear of the unload while the objects they may refer to still exist.
    for (Subsystem* s : subsystems_) s->sceneUnloading();
    // Every root that does not survive goes, with whatever is already queued (under a surviving
    // root too). A root queued twice is torn down once.
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->survivesSceneChange() && !o->tornDown_) destroyQueue_.push_back(o.get());
    processDestroyQueue();
    routines_.compact();
}

void Engine::destroyAllObjects() {
    // Unlike unloadScene(), this also takes the objects marked to survive a scene change.
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->tornDown_) destroyQueue_.push_back(o.get());
    processDestroyQueue();
}

// --- templates

GameObject* Engine::buildFrom(const Template& t) {
    if (!t.build) return nullptr;
    GameObject* root = t.build(*this);
    // The root keeps its own copy of the template, which is what clone() builds from; a clone gets
    // one too and can be cloned in turn.
    if (root) root->template_ = std::make_shared<const Template>(t);
    return root;
}

GameObject* Engine::instantiate(const Template& t) {
    BuildScope scope(*this);
    return buildFrom(t);
}

GameObject* Engine::clone(const GameObject& original, Transform* parent) {
    if (!original.template_) {
        Log::error("Cannot copy '" + original.name() + "': it was not built from a template");
        return nullptr;
    }
    BuildScope scope(*this);
    // The copy is built afresh, so only the name, local pose and scale set below come from the
    // original; other changes made to it since it was built are not carried over.
    GameObject* copy = buildFrom(*original.template_);
    if (!copy) return nullptr;
    copy->setParent(parent, false);
    copy->transform().setLocalPosition(original.transform().localPosition());
    copy->transform().setLocalRotation(original.transform().localRotation());
    copy->transform().setLocalScale(original.transform().localScale());
    copy->setName(original.name());
    return copy;
}

GameObject* Engine::instantiate(const Template& t, glm::vec3 position, glm::quat rotation) {
    // The scope closes after the pose is set, so awake and onEnable already see the object in its
    // place, unless it is inside an outer scope and they wait longer.
    BuildScope scope(*this);
    GameObject* root = buildFrom(t);
    if (root) {
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
    }
    return root;
}

GameObject* Engine::instantiate(const Template& t, Transform* parent) {
    BuildScope scope(*this);
    GameObject* root = buildFrom(t);
    if (root) root->setParent(parent, false);
    return root;
}

GameObject* Engine::instantiate(const Template& t, glm::vec3 position, glm::quat rotation, Transform* parent) {
    BuildScope scope(*this);
    GameObject* root = buildFrom(t);
    if (root) {
        // The parent comes first so that the pose given is applied under it, not altered by the
        // move.
        root->setParent(parent, false);
        root->transform().setPosition(position);
        root->transform().setRotation(rotation);
    }
    return root;
}

// --- subsystems and the frame

// The list stays in SubsystemOrder, each after those of its place hooked before it: every hook
// of the frame walks it front to back.
void Engine::addSubsystem(Subsystem* s) {
    if (std::find(subsystems_.begin(), subsystems_.end(), s) != subsystems_.end()) return;
    // upper_bound finds the first entry of a later order: among orders 1, 2, 2, 3 a new 2 goes in
    // just before the 3.
    const auto after = std::upper_bound(subsystems_.begin(), subsystems_.end(), s->order(),
                                        [](SubsystemOrder order, const Subsystem* o) { return order < o->order(); });
    subsystems_.insert(after, s);
}

void Engine::removeSubsystem(Subsystem* s) {
    subsystems_.erase(std::remove(subsystems_.begin(), subsystems_.end(), s), subsystems_.end());
}

void Engine::frame(double realSeconds) {
    TimeState& t = time_;
    // Time is summed in whole nanoseconds so that rounding does not build up as it would in
    // floats. A negative time counts as 0; 1/60 s becomes 16,666,667 ns.
    std::int64_t realNs = static_cast<std::int64_t>(std::llround(std::max(0.0, realSeconds) * 1e9));
    realNs = std::min(realNs, TimeState::kMaxDeltaNs);
    // A new scale takes effect only here, so it is constant within a frame. At scale 0 timeNs
    // stands still: no physics step falls due, but update still runs, with a delta of 0.
    t.scale = t.pendingScale;
    std::int64_t scaledNs = static_cast<std::int64_t>(std::llround(static_cast<double>(realNs) * t.scale));
    t.unscaledDelta = static_cast<float>(realNs * 1e-9);
    t.delta = static_cast<float>(scaledNs * 1e-9);
    t.unscaledNs += realNs;
    t.timeNs += scaledNs;
    ++t.frame;
    routines_.setClock(t.frame, t.timeNs);

    for (Subsystem* s : subsystems_) s->frameBegin();
    scenes_.beginFrame();
    runStarts();

    // Catches up in whole steps and leaves the rest for later frames. With a 20 ms step and 1/60 s
    // frames at scale 1, the first frame (16.7 ms) runs none, and the second (33.3 ms) runs one,
    // leaving 13.3 ms over.
    while (t.fixedNs + TimeState::kFixedNs <= t.timeNs) {
        t.fixedNs += TimeState::kFixedNs;
        t.inFixedStep = true;
        // Components added during a loop join it from the next one.
        std::size_t n = fixedUpdaters_.size();
        // Walked by index because a step may add a component, and growing the vector would
        // invalidate iterators.
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = fixedUpdaters_[i];
            if (c->live_ && c->started_) c->fixedUpdate();
        }
        // The step length is written out here, so it has to be changed together with
        // TimeState::kFixedNs.
        for (Subsystem* s : subsystems_) s->physicsStep(0.02f);
        routines_.runPhysicsPhase();
        t.inFixedStep = false;
        ++t.physicsSteps;
    }

    std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (c->live_ && c->started_) c->update();
    }
    routines_.runFramePhase();
    n = lateUpdaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c->live_ && c->started_) c->lateUpdate();
    }
    for (Subsystem* s : subsystems_) s->afterLateUpdate();
    // Comes before render, so objects destroyed during this frame's updates are not drawn.
    // Whatever is queued from render onwards waits for the next frame.
    processDestroyQueue();
    for (Subsystem* s : subsystems_) s->render();
    routines_.runEndOfFramePhase();
    for (Subsystem* s : subsystems_) s->frameEnd();
    routines_.compact();
    compact();
    Log::flush();
}

void Engine::stepFrames(int n) {
    for (int i = 0; i < n; ++i) step();
}

bool Engine::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    // pred is first asked after one full frame, even if it holds already; with maxFrames 0 it is
    // not asked and the result is false.
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (pred()) return true;
    }
    return false;
}

} // namespace engine
