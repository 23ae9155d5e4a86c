/*
 * Carries objects and components through their whole life: creation, Awake, OnEnable, Start, the
 * per-frame callbacks, OnDisable, OnDestroy and release. runFrame sets the order of everything:
 * clocks, physics steps, input, updates, scheduled calls, routines, late updates, drawing,
 * destruction and at last a pending scene change. Requests made by callbacks are mostly only
 * queued, and lists being walked get holes or marks instead of erasures, so a callback may
 * destroy, disable or schedule in the middle of a pass. A construction batch holds back Awake
 * until everything in it is built. Component callbacks run through guarded, which logs what they
 * throw.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

#include "engine/core/log.h"

namespace engine {
namespace {
World* currentWorld = nullptr;
// The cap applies to the real duration before the time scale. A stall of 1 s at scale 1 adds about
// 0.333 s of game time, which is 16 physics steps of 0.02 s with the rest carried over.
constexpr float kMaximumFrameGameTime = 1.0f / 3.0f;  // a long stall does not run physics for ever
}  // namespace

// Both scenes start with build index -1, meaning they come from no scene source. loadSceneNow
// replaces the active one; the persistent one lasts as long as the world.
World::World()
    : activeScene_(std::make_unique<Scene>("Untitled", -1)),
      persistentScene_(std::make_unique<Scene>("Persistent", -1)) {
    currentWorld = this;
}

World::~World() {
    // Objects go the way a scene unload takes them (onDisable, onDestroy), so components let go
    // of what they hold outside the world (sound channels, class-wide instances); then systems.
    currentWorld = this;
    unloadScene(*activeScene_);
    unloadScene(*persistentScene_);
    for (auto& r : routines_) destroyRoutineChain(r->handle);
    routines_.clear();
    invocations_.clear();
    // The walk uses a copy because a system may call removeSystem from worldEnding, which would
    // shift the member list under the loop.
    std::vector<FrameSystem*> systems = systems_;
    for (FrameSystem* system : systems) system->worldEnding(*this);
    if (currentWorld == this) currentWorld = nullptr;
}

World& World::current() {
    if (!currentWorld) throw std::logic_error("no world is running");
    return *currentWorld;
}

bool World::exists() { return currentWorld != nullptr; }

// Slot numbers count up from 0 across all worlds and are not given back. The atomic counter gives
// concurrent callers different numbers.
size_t World::newTypeListSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void World::makeCurrent() { currentWorld = this; }

namespace {
// What a callback that threw leaves in the log; `what` is null for an exception of no known kind.
[[gnu::cold, gnu::noinline]] void logCallbackException(const Component& c, const char* callback, const char* what) {
    if (what)
        Log::error("Exception in " + c.typeName() + "." + callback + ": " + what);
    else
        Log::error("Exception in " + c.typeName() + "." + callback);
}
}  // namespace

// Inlined into each caller, so a per-frame pass pays for no call around each component's callback.
template <class F>
[[gnu::always_inline]] inline void World::guarded(Component& c, const char* callback, F&& f) {
    // An exception ends this one callback only. The pass goes on with the next component, and the
    // one that threw stays in its lists and is called again next frame.
    try {
        f();
    } catch (const std::exception& e) {
        logCallbackException(c, callback, e.what());
    } catch (...) {
        logCallbackException(c, callback, nullptr);
    }
}

// ---- Objects -------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
    // A child goes into its parent's scene, so a hierarchy is unloaded as a whole. Objects without
    // a parent go into the active scene, which during a load is the new one.
    Scene& scene = parent && parent->scene_ ? *parent->scene_ : *activeScene_;
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& object = *owned;
    object.scene_ = &scene;
    scene.objects_.push_back(std::move(owned));
    structureChanged();
    if (parent) {
        object.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&object.transform_);
    } else {
        scene.roots_.push_back(&object);
    }
    // Objects made inside a batch are marked and remembered: attachComponent then leaves their
    // components asleep, and the end of the outermost batch wakes them.
    if (constructionDepth_ > 0) {
        object.constructing_ = true;
        constructed_.push_back(&object);
    }
    return object;
}

// Only queues the object, so it stays fully alive until processDestroyQueue near the end of the
// frame. Queuing it twice does no harm, since the second entry finds it gone or already marked
// destroyed.
void World::destroy(GameObject& object) {
    if (object.destroyed_) return;
    destroyQueue_.push_back(&object);
}

void World::destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0) return destroy(object);
    // A delayed destruction is a call scheduled on the world's own clock.
    delayedDestroys_.push_back({Handle<GameObject>(&object), time_.gameTime() + delaySeconds});
}

void World::destroy(Component& component) {
    if (component.destroyed_) return;
    componentDestroyQueue_.push_back(&component);
}

void World::dontDestroyOnLoad(GameObject& object) {
    // The whole hierarchy moves, even when the call names an object deep inside it, because one
    // tree must not be split between two scenes.
    GameObject& top = object.transform_.root().gameObject();
    if (top.scene_ == persistentScene_.get()) return;
    Scene& from = *top.scene_;
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        subtree.push_back(&o);
        for (Transform* c : o.transform_.children_) collect(c->gameObject());
    };
    collect(top);
    from.roots_.erase(std::remove(from.roots_.begin(), from.roots_.end(), &top), from.roots_.end());
    persistentScene_->roots_.push_back(&top);
    for (GameObject* o : subtree) {
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(), [o](auto& p) { return p.get() == o; });
        if (it == from.objects_.end()) continue;
        // Only the owning pointer changes lists. The object keeps its address, so transforms and
        // other pointers to it stay valid.
        persistentScene_->objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        structureChanged();
        o->scene_ = persistentScene_.get();
        o->persistent_ = true;
    }
}

GameObject* World::find(std::string_view name) const {
    // The first match in walking order wins. The walk still visits the rest, and the test of found
    // keeps a later match from replacing it. Inactive objects are passed over.
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.name() == name) found = &o;
    });
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) found.push_back(&o);
    });
    return found;
}

// ---- Lifecycle -----------------------------------------------------------------------------

void World::attachComponent(GameObject& object, Component& component) {
    structureChanged();
    // Both conditions count: a component added to an object from before the batch wakes at once,
    // even while a batch is open.
    if (constructionDepth_ > 0 && object.constructing_) return;  // brought to life when the batch ends
    // Components of an inactive object stay asleep, and activate calls their Awake when the object
    // is first switched on.
    if (!object.activeInHierarchy()) return;
    component.awoken_ = true;
    guarded(component, "Awake", [&] { component.awake(); });
    // Everything is tested again because awake() may have disabled or enabled the component or
    // switched its object off.
    if (component.enabled_ && !component.activeEnabled_ && !component.destroyed_ && object.activeInHierarchy())
        enableComponent(component);
}

// Brings a hierarchy to life from the top down; the caller makes sure the object is active in the
// hierarchy. Each component gets Awake and then OnEnable before the next one gets its Awake, and
// children follow after all components of their parent.
void World::activate(GameObject& object) {
    auto& components = object.components_;
    // Walks by index and reads the size each time, since an awake() may add components and move
    // the array's storage.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            // Set before the call, so that a nested activation started from awake() does not run
            // Awake a second time.
            c.awoken_ = true;
            guarded(c, "Awake", [&] { c.awake(); });
        }
        if (!object.activeInHierarchy()) return;  // switched off by one of its own components
        if (c.enabled_ && !c.activeEnabled_ && !c.destroyed_) enableComponent(c);
    }
    // Callbacks in a child may re-parent its siblings, so the loop runs over a copy and checks
    // below that each child still belongs here.
    std::vector<Transform*> children = object.transform_.children_;
    for (Transform* t : children) {
        GameObject& child = t->gameObject();
        if (!object.activeInHierarchy()) return;
        if (child.activeSelf_ && !child.destroyed_ && child.transform_.parent_ == &object.transform_) activate(child);
    }
}

void World::deactivate(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Routines stop for every component of the object, enabled or not. disableComponent by
        // itself leaves them running.
        stopRoutines(c);
        if (c.activeEnabled_) disableComponent(c);
    }
    std::vector<Transform*> children = object.transform_.children_;
    for (Transform* t : children) {
        GameObject& child = t->gameObject();
        // A child that an onDisable above switched off meanwhile still has enabled components:
        // those go off too. Children that were off all along have none and cost a quick walk.
        if (child.transform_.parent_ == &object.transform_ && (child.activeSelf_ || hasEnabledComponents(child)))
            deactivate(child);
    }
}

bool World::hasEnabledComponents(const GameObject& object) {
    for (const auto& c : object.components_)
        if (c->activeEnabled_) return true;
    for (const Transform* t : object.transform_.children_)
        if (hasEnabledComponents(t->gameObject())) return true;
    return false;
}

// Enters the component in the lists for the callbacks its type declares and queues its Start if it
// has not had one. It is in the lists before Start has run, so runCallbacks skips it until
// started_ is set.
void World::enableComponent(Component& c) {
    c.activeEnabled_ = true;
    ++liveComponentsVersion_;
    uint32_t bits = c.type_->callbacks;
    if (bits & kUpdate) addTo(updateList_, c, c.updateSlot_);
    if (bits & kFixedUpdate) addTo(fixedList_, c, c.fixedSlot_);
    if (bits & kLateUpdate) addTo(lateList_, c, c.lateSlot_);
    if (!c.started_ && !c.startQueued_) {
        // The flag keeps a component that is switched off and on again before its Start from being
        // queued twice.
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
    guarded(c, "OnEnable", [&] { c.onEnable(); });
}

void World::disableComponent(Component& c) {
    c.activeEnabled_ = false;
    ++liveComponentsVersion_;
    removeFrom(updateList_, c.updateSlot_);
    removeFrom(fixedList_, c.fixedSlot_);
    removeFrom(lateList_, c.lateSlot_);
    guarded(c, "OnDisable", [&] { c.onDisable(); });
}

void World::addTo(CallbackList& list, Component& c, int& slot) {
    // A slot is the component's index in the list, or -1 when it is not in it. It makes removal a
    // single write instead of a search.
    if (slot >= 0) return;
    slot = static_cast<int>(list.items.size());
    list.items.push_back(&c);
}

void World::removeFrom(CallbackList& list, int& slot) {
    if (slot < 0) return;
    // The entry becomes a hole and is not erased, because a pass may be walking this list by index
    // at the moment. compact closes the holes between frames' passes.
    list.items[static_cast<size_t>(slot)] = nullptr;
    ++list.holes;
    slot = -1;
}

// Closes the holes, keeps the order and gives the moved components their new slots: [A, null, B]
// becomes [A, B], with B's slot going from 2 to 1. It must not run during a pass over the same
// list, which would then skip components.
void World::compact(CallbackList& list, int Component::*slot) {
    if (list.holes == 0) return;
    size_t out = 0;
    for (Component* c : list.items)
        if (c) {
            c->*slot = static_cast<int>(out);
            list.items[out++] = c;
        }
    list.items.resize(out);
    list.holes = 0;
}

void World::processStarts() {
    // Components enabled by a start() join this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c || c->destroyed_ || c->started_) continue;
        if (!c->activeEnabled_) {
            c->startQueued_ = false;  // queued again at its next switch-on
            continue;
        }
        // Set before the call, so Start happens once even if it throws or switches the component
        // off and on.
        c->started_ = true;
        c->startQueued_ = false;
        guarded(*c, "Start", [&] { c->start(); });
    }
    startQueue_.clear();
}

template <void (Component::*Callback)()>
void World::runCallbacks(CallbackList& list, const char* name) {
    const size_t count = list.items.size();  // components added during the pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // Read afresh for each index, since an earlier callback in this pass may have turned the
        // entry into a hole.
        Component* c = list.items[i];
        // A component switched on since the last processStarts is passed over until its Start has
        // run.
        if (!c || !c->started_) continue;
        guarded(*c, name, [c] { (c->*Callback)(); });
    }
}

// ---- Frame ---------------------------------------------------------------------------------

void World::runFrame(float realSeconds) {
    ++time_.frameCount_;
    time_.unscaledDeltaTime_ = realSeconds;
    time_.realTime_ += realSeconds;
    // Real time takes the full duration while game time takes the capped and scaled one: a frame
    // of 0.5 s at scale 1 adds 0.5 to the one and about 0.333 to the other.
    time_.deltaTime_ = std::min(realSeconds, kMaximumFrameGameTime) * time_.timeScale_;
    time_.gameTime_ += time_.deltaTime_;

    // Runs before physics so that newly enabled components get their Start ahead of their first
    // FixedUpdate.
    processStarts();

    physicsAccumulator_ += time_.deltaTime_;
    const double step = time_.fixedDeltaTime_;
    // Runs as many whole steps as fit and carries the rest over: 0.05 s with a step of 0.02 s
    // gives two steps and leaves 0.01 s. The small tolerance keeps rounding from putting off a
    // step that is just due, and the test for a positive step prevents an endless loop.
    while (physicsAccumulator_ + 1e-7 >= step && step > 0) {
        physicsAccumulator_ -= step;
        time_.inPhysicsStep_ = true;
        runCallbacks<&Component::fixedUpdate>(fixedList_, "FixedUpdate");
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(*this, static_cast<float>(step));
        time_.inPhysicsStep_ = false;
    }

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->input(*this);
    // Components enabled during the physics steps or by input get their Start here, in time for
    // this frame's Update.
    processStarts();
    runCallbacks<&Component::update>(updateList_, "Update");
    runInvokes();
    resumeRoutines();
    runCallbacks<&Component::lateUpdate>(lateList_, "LateUpdate");
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->draw(*this);

    // Comes after drawing, so an object destroyed during this frame still takes part in the rest
    // of it. The lists are compacted afterwards, when destruction has made its last holes and no
    // pass is using the slots.
    processDestroyQueue();
    compact(updateList_, &Component::updateSlot_);
    compact(fixedList_, &Component::fixedSlot_);
    compact(lateList_, &Component::lateSlot_);

    if (pendingSceneLoad_ >= 0) {
        int index = pendingSceneLoad_;
        // Cleared before loading, so that a loadScene call made by the new scene's own Awake is
        // kept for the next frame.
        pendingSceneLoad_ = -1;
        try {
            loadSceneNow(index);
        } catch (const DataError& e) {
            Log::error("Scene " + std::to_string(index) + " could not be loaded: " + e.where() + ": " + e.what());
        }
    }
}

void World::runFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) runFrame();
}

void World::runSeconds(double realSeconds) {
    // The small allowance keeps rounding in the summed frame times from causing one frame too
    // many.
    double end = time_.realTime_ + realSeconds - 1e-9;
    while (time_.realTime_ < end && !quitRequested_) runFrame();
}

bool World::runUntil(const std::function<bool()>& condition, double maxRealSeconds) {
    double end = time_.realTime_ + maxRealSeconds;
    // The condition is tested before the first frame and once more after the last, before the time
    // limit counts. If it holds at the start, no frame runs.
    while (!condition()) {
        if (time_.realTime_ >= end || quitRequested_) return false;
        runFrame();
    }
    return true;
}

void World::addSystem(FrameSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::removeSystem(FrameSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---- Destruction ---------------------------------------------------------------------------

void World::processDestroyQueue() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (!it->target) {
            it = delayedDestroys_.erase(it);
        } else if (time_.gameTime_ + 1e-9 >= it->due) {
            destroyQueue_.push_back(it->target);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // Destruction callbacks may destroy more; keep going until nothing is left.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queue is moved out before it is walked, so that requests made by OnDisable or
        // OnDestroy land in an empty member queue and are handled in the next round.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& h : components)
            if (Component* c = h.get()) destroyComponentNow(*c);
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objects)
            if (GameObject* o = h.get())
                if (!o->destroyed_) destroyNow(*o);
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](auto& p) { return p->stopped && !p->running; }),
        routines_.end());
}

void World::forgetComponent(Component& c) {
    stopRoutines(c);
    cancelInvokes(c, {}, true);
}

// The order is OnDisable, then the destroyed mark, then OnDestroy, and the last only if Awake ever
// ran. The component is freed by the erase at the end, so the reference must not be used after
// this call.
void World::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    forgetComponent(c);
    if (c.activeEnabled_) disableComponent(c);
    c.destroyed_ = true;
    structureChanged();
    if (c.awoken_) guarded(c, "OnDestroy", [&] { c.onDestroy(); });
    forgetComponent(c);  // onDestroy may have scheduled something
    auto& list = c.owner_->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; }), list.end());
}

void World::destroyNow(GameObject& object) {
    if (object.activeInHierarchy()) deactivate(object);
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        subtree.push_back(&o);
        for (Transform* t : o.transform_.children_) collect(t->gameObject());
    };
    collect(object);
    structureChanged();
    for (GameObject* o : subtree) {
        // The whole subtree is marked before the first OnDestroy, so callbacks see all of it as
        // going and further destroy() calls on any part of it are ignored.
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            forgetComponent(*c);
            c->destroyed_ = true;
        }
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_) guarded(c, "OnDestroy", [&] { c.onDestroy(); });
            forgetComponent(c);
        }
    object.leaveParent();
    object.transform_.parent_ = nullptr;
    // Children go first so that no transform points at a freed parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) eraseObject(**it);
}

void World::eraseObject(GameObject& object) {
    Scene* scene = object.scene_;
    if (!scene) return;
    structureChanged();
    auto& objects = scene->objects_;
    auto it = std::find_if(objects.begin(), objects.end(), [&](auto& p) { return p.get() == &object; });
    if (it != objects.end()) {
        // The object leaves the scene's list before its destructor runs at the end of this block,
        // so the list is already in order by then.
        std::unique_ptr<GameObject> doomed = std::move(*it);
        objects.erase(it);
        doomed->transform_.children_.clear();
    }
}

void World::unloadActiveScene() {
    // Systems are told first, while the scene's objects are all still there to be looked at.
    for (auto* system : systems_) system->sceneUnloading(*this);
    unloadScene(*activeScene_);
}

void World::unloadScene(Scene& scene) {
    structureChanged();
    std::vector<GameObject*> roots = scene.roots_;
    for (GameObject* root : roots)
        if (root->activeInHierarchy()) deactivate(*root);
    for (auto& o : scene.objects_) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            forgetComponent(*c);
            c->destroyed_ = true;
        }
    }
    // Both loops go by index, because an OnDestroy may add objects or components and so move the
    // arrays.
    for (size_t i = 0; i < scene.objects_.size(); ++i) {
        auto& components = scene.objects_[i]->components_;
        for (size_t k = 0; k < components.size(); ++k) {
            Component& c = *components[k];
            if (!c.awoken_) continue;
            guarded(c, "OnDestroy", [&] { c.onDestroy(); });
            forgetComponent(c);
        }
    }
    // All links are cut before anything is freed, so the objects can go in list order without a
    // transform pointing at a freed one.
    for (auto& o : scene.objects_) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    scene.roots_.clear();
    scene.objects_.clear();
}

// Only notes the request, which runFrame carries out after its callbacks are done. A later call in
// the same frame replaces an earlier one, and a negative index leaves nothing to load.
void World::loadScene(int buildIndex) { pendingSceneLoad_ = buildIndex; }

void World::loadSceneNow(int buildIndex) {
    if (!sceneSource_) throw DataError("", "no scene source is set");
    if (buildIndex < 0 || buildIndex >= sceneSource_->sceneCount())
        throw DataError("", "there is no scene with build index " + std::to_string(buildIndex));
    // Build the new scene aside first, so that bad data leaves the old scene untouched.
    auto fresh = std::make_unique<Scene>(sceneSource_->sceneName(buildIndex), buildIndex);
    structureChanged();  // the active scene changes hands (and back, if the data is refused)
    std::unique_ptr<Scene> old = std::move(activeScene_);
    activeScene_ = std::move(fresh);
    {
        // The batch ends at the closing brace of this block, after the old scene is gone. The new
        // scene's Awake calls therefore never meet objects of the old one.
        Construction batch(*this);
        try {
            sceneSource_->populate(*this, buildIndex);
        } catch (...) {
            // Must come before the old scene is put back: that assignment frees the new scene,
            // which abandon still reaches through its objects.
            batch.abandon();
            activeScene_ = std::move(old);
            structureChanged();
            throw;
        }
        // Swap the old scene back in just long enough to unload it.
        std::swap(activeScene_, old);
        unloadActiveScene();
        std::swap(activeScene_, old);
        old.reset();
        structureChanged();
    }
}

// ---- Construction batches ------------------------------------------------------------------

World::Construction::Construction(World& world) : world_(world) { ++world_.constructionDepth_; }

// Removes what was built without OnDisable or OnDestroy, since nothing in the batch has been woken
// yet.
void World::Construction::abandon() {
    abandoned_ = true;
    world_.structureChanged();
    // Only the tops of the new hierarchies leave a parent or a scene's roots that outlive the
    // batch; everything built goes from its scene in one pass per scene.
    std::unordered_set<GameObject*> doomed;
    std::vector<Scene*> scenes;
    for (auto it = world_.constructed_.rbegin(); it != world_.constructed_.rend(); ++it) {
        GameObject* o = it->get();
        if (!o) continue;
        doomed.insert(o);
        if (std::find(scenes.begin(), scenes.end(), o->scene_) == scenes.end()) scenes.push_back(o->scene_);
        o->destroyed_ = true;
        for (auto& c : o->components_) c->destroyed_ = true;
        Transform* parent = o->transform_.parent_;
        // constructing_ stays set throughout this loop, so a parent is recognised as new whether
        // or not it has been handled already.
        if (!parent || !parent->gameObject().constructing_) o->leaveParent();
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    for (Scene* scene : scenes) {
        if (!scene) continue;
        auto& objects = scene->objects_;
        objects.erase(
            std::remove_if(objects.begin(), objects.end(), [&](auto& p) { return doomed.count(p.get()) > 0; }),
            objects.end());
    }
    world_.constructed_.clear();
}

World::Construction::~Construction() {
    // An inner batch leaves its objects to the outermost one, which brings them all to life
    // together.
    if (--world_.constructionDepth_ > 0) return;
    std::vector<Handle<GameObject>> built = std::move(world_.constructed_);
    world_.constructed_.clear();
    if (abandoned_) {
        for (auto& h : built)
            if (GameObject* o = h.get()) o->constructing_ = false;
        return;
    }
    // The tops of the new hierarchies, in the order they were made: objects whose parent is not
    // new itself (still marked as under construction). One pass, however large the batch.
    std::vector<GameObject*> tops;
    for (auto& h : built) {
        GameObject* o = h.get();
        if (!o || o->destroyed_) continue;
        Transform* parent = o->transform_.parent_;
        // With a new A under an existing P and a new B under A, only A is a top, and activate
        // reaches B through it. The marks are cleared in a separate pass afterwards because this
        // test needs them all.
        if (!parent || !parent->gameObject().constructing_) tops.push_back(o);
    }
    // Cleared before anything wakes, so that components added by an awake() come to life at once.
    for (auto& h : built)
        if (GameObject* o = h.get()) o->constructing_ = false;
    // Bring them to life.
    for (GameObject* o : tops)
        if (!o->destroyed_ && o->activeInHierarchy()) world_.activate(*o);
}

// ---- Scheduled calls -----------------------------------------------------------------------

void World::scheduleInvoke(Component& c, std::string operation, float delay, float repeat) {
    double due = time_.gameTime_ + std::max(0.0f, delay);
    // The key is the due time and then a running number, so calls due at the same moment run in
    // the order they were scheduled. A negative repeat means the call runs once.
    invocations_.emplace(std::make_pair(due, invocationSequence_++), Invocation{&c, &c, std::move(operation), repeat});
}

void World::cancelInvokes(Component& c, std::string_view operation, bool all) {
    for (auto it = invocations_.begin(); it != invocations_.end();) {
        // Without all, an empty operation matches only calls with an empty name, whereas hasInvoke
        // takes it to mean any call.
        if (it->second.raw == &c && (all || it->second.operation == operation))
            it = invocations_.erase(it);
        else
            ++it;
    }
}

bool World::hasInvoke(const Component& c, std::string_view operation) const {
    for (auto& [key, inv] : invocations_)
        if (inv.raw == &c && (operation.empty() || inv.operation == operation)) return true;
    return false;
}

void World::runInvokes() {
    const uint64_t before = invocationSequence_;  // calls scheduled now wait for a later frame
    const double now = time_.gameTime_ + 1e-9;
    auto it = invocations_.begin();
    while (it != invocations_.end() && it->first.first <= now) {
        // Skips calls made during this pass even if they are already due, so a call that schedules
        // itself with no delay cannot keep the loop going for ever.
        if (it->first.second >= before) {
            ++it;
            continue;
        }
        Invocation call = std::move(it->second);
        double due = it->first.first;
        invocations_.erase(it);
        if (Component* target = call.target.get()) {
            // The next run counts from the old due time and not from now, so late frames cause no
            // drift: due at 2.0 with repeat 0.5 and run at 2.03, it is next due at 2.5. It is
            // entered before the call, so the operation can cancel its own repetition.
            if (call.repeat >= 0)
                invocations_.emplace(std::make_pair(due + std::max(call.repeat, 1e-4f), invocationSequence_++),
                                     Invocation{call.target, call.raw, call.operation, call.repeat});
            target->callOperation(call.operation);
        }
        // The operation may have cancelled or added calls, which can make a kept iterator invalid,
        // so the search starts again from the front.
        it = invocations_.begin();
    }
}

// ---- Routines ------------------------------------------------------------------------------

RoutineId World::startRoutine(Component& owner, Routine routine) {
    // An empty routine gives 0. stopRoutines reads 0 as all routines of the owner, so a caller
    // should not pass this result on unchecked.
    if (!routine.valid()) return 0;
    auto record = std::make_unique<RoutineRecord>();
    record->id = nextRoutineId_++;
    record->handle = routine.release();
    record->owner = &owner;
    record->ownerRaw = &owner;
    record->handle.promise().wait.frame = time_.frameCount_;
    RoutineRecord& r = *record;
    const RoutineId id = r.id;  // a routine that ends at once takes its record with it
    routines_.push_back(std::move(record));
    // The first step runs here, inside the caller, up to the routine's first wait. The record is
    // held by pointer, so r stays valid if that step starts further routines and the list grows.
    runRoutine(r, true);
    return id;
}

void World::runRoutine(RoutineRecord& r, bool) {
    // While this is set, stopRoutine only marks the record, because a coroutine must not be
    // destroyed while it is executing. The clean-up then happens below, once control is back.
    r.running = true;
    bool finished = false;
    try {
        finished = resumeRoutineChain(r.handle);
    } catch (const std::exception& e) {
        Log::error("Exception in " + r.ownerRaw->typeName() + ".routine: " + e.what());
        finished = true;
    } catch (...) {
        Log::error("Exception in " + r.ownerRaw->typeName() + ".routine");
        finished = true;
    }
    r.running = false;
    if (finished || r.stopped) {
        r.stopped = true;
        destroyRoutineChain(r.handle);
        r.handle = {};
    }
    // resumeRoutines walks the list by index and sweeps it at its end, so nothing is erased during
    // that phase. Otherwise r may be freed here and must not be touched afterwards.
    if (!inRoutinePhase_) {
        routines_.erase(
            std::remove_if(routines_.begin(), routines_.end(), [](auto& p) { return p->stopped && !p->running; }),
            routines_.end());
    }
}

void World::stopRoutine(RoutineRecord& r) {
    if (r.stopped) return;
    r.stopped = true;
    if (!r.running) {
        destroyRoutineChain(r.handle);
        r.handle = {};
    }
}

void World::stopRoutines(Component& owner, RoutineId only) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.ownerRaw == &owner && (only == 0 || r.id == only)) stopRoutine(r);
    }
}

void World::resumeRoutines() {
    inRoutinePhase_ = true;
    // Routines started during this pass have already run their first step and are not looked at
    // again until the next frame.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.stopped) continue;
        // The handle to the owner is empty once the component is gone, and its routine must not go
        // on without it.
        if (!r.owner) {
            stopRoutine(r);
            continue;
        }
        if (routineReady(r.handle, time_.gameTime_, time_.realTime_, time_.frameCount_)) runRoutine(r, false);
    }
    inRoutinePhase_ = false;
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](auto& p) { return p->stopped && !p->running; }),
        routines_.end());
}

}  // namespace engine
