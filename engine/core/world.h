// The world: scenes and their objects, the clocks, and the frame loop.
//
// Lifecycle of a component, in order: awake (the first time its object is active in the
// hierarchy), onEnable (then and at every later switch-on), start (once, just before its first
// every-frame call), update / fixedUpdate / lateUpdate, onDisable (at switch-off and before
// destruction), onDestroy. Destruction is deferred to the end of the frame.
//
// One frame: physics steps (fixedUpdate of every component, then the physics systems) for the
// game time that has accrued, in steps of Time::fixedDeltaTime(); input and UI events; update;
// calls scheduled by name and routine resumptions that have come due; lateUpdate; drawing;
// deferred destruction; a requested scene load.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that is running (the last one made). Game code with no object at hand uses it.
    static World& current();
    static bool exists();
    // Makes this the world current() returns again, after a scratch world made for a check.
    void makeCurrent();

    Time& time() { return time_; }
    Random& random() { return Random::global(); }

    // Objects.
    GameObject& createObject(std::string name = "GameObject", GameObject* parent = nullptr);
    void destroy(GameObject& object);
    void destroy(GameObject& object, float delaySeconds);
    void destroy(Component& component);
    // Moves a top-level object (or the top of its hierarchy) into the set that survives scene loads.
    void dontDestroyOnLoad(GameObject& object);

    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }

    // Lookup over the loaded scenes (the active one, then the persistent one).
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        const TypeList<T>& list = typeList<T>();
        for (size_t i = 0; i < list.items.size(); ++i)
            if (includeInactive || list.components[i]->gameObject().activeInHierarchy()) return list.items[i];
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        const TypeList<T>& list = typeList<T>();
        std::vector<T*> found;
        for (size_t i = 0; i < list.items.size(); ++i)
            if (includeInactive || list.components[i]->gameObject().activeInHierarchy()) found.push_back(list.items[i]);
        return found;
    }
    // Every live component that is a T, switched off or not, in the order of the loaded scenes
    // (active scene, then persistent; objects in creation order; components in order). The world
    // keeps one list per type asked for and rebuilds it only after objects or components have
    // come or gone, so asking in a steady scene walks and allocates nothing. The list is only
    // valid until objects or components are next made or destroyed: a loop that may do either
    // iterates a copy (findObjectsOfType).
    template <class T>
    const std::vector<T*>& componentsOfType() const {
        return typeList<T>().items;
    }
    GameObject* find(std::string_view name) const;  // an active object by name
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Every object of the active and persistent scenes not destroyed, those added on the way too.
    template <class Visit>
    void forEachObject(Visit&& visit) const;

    // Frames.
    void setFrameDuration(float seconds) { frameDuration_ = seconds; }
    float frameDuration() const { return frameDuration_; }
    void runFrame() { runFrame(frameDuration_); }
    void runFrame(float realSeconds);
    void runFrames(int count);
    // Game time waiting for the next physics step: a replay starts its race at the phase of the
    // physics clock its recording had.
    double physicsPhase() const { return physicsAccumulator_; }
    void setPhysicsPhase(double seconds) { physicsAccumulator_ = seconds; }
    // Runs frames of the fixed duration until `realSeconds` of real time have passed.
    void runSeconds(double realSeconds);
    // Runs frames until the condition holds or `maxRealSeconds` pass; returns whether it held.
    bool runUntil(const std::function<bool()>& condition, double maxRealSeconds);

    void addSystem(FrameSystem* system);
    void removeSystem(FrameSystem* system);

    // Scenes by build index.
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }
    SceneSource* sceneSource() const { return sceneSource_; }
    // Loads at the end of the frame: the active scene's objects are destroyed, persistent ones stay.
    void loadScene(int buildIndex);
    // Loads now (between frames); throws DataError and leaves the old scene when the data is bad.
    void loadSceneNow(int buildIndex);
    bool sceneLoadPending() const { return pendingSceneLoad_ >= 0; }

    // While one of these lives, new objects are built but not brought to life; when it ends,
    // the new objects that are active in the hierarchy get awake/onEnable in hierarchy order.
    class Construction {
    public:
        explicit Construction(World& world);
        ~Construction();
        // Throws away everything built so far, with no callbacks (bad data).
        void abandon();

    private:
        World& world_;
        bool abandoned_ = false;
    };

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Quits because the game cannot go on (a level that cannot be built); the host shows the
    // reason and ends with a failure. The first reason given is kept.
    void stop(std::string reason) {
        if (stopReason_.empty()) stopReason_ = std::move(reason);
        quitRequested_ = true;
    }
    const std::string& stopReason() const { return stopReason_; }

    // Moves on whenever a component is switched on or off or any object or component comes or
    // goes: a cache of which components are live (the contact listeners of a collider) is good
    // while this still reads what it read when the cache was filled.
    uint64_t liveComponentsVersion() const { return liveComponentsVersion_; }
    // Moves on whenever any object or component comes or goes (or changes scene), but not when one
    // is only switched: a cache of which components an object has is good while this still reads
    // what it read when the cache was filled.
    uint64_t structureVersion() const { return structureVersion_; }

    size_t pendingInvokeCount() const { return invocations_.size(); }
    size_t routineCount() const { return routines_.size(); }

private:
    friend class Component;
    friend class GameObject;
    struct Invocation {
        Handle<Component> target;
        Component* raw;
        std::string operation;
        float repeat;  // seconds between repeats, or < 0 for once
    };
    struct RoutineRecord {
        RoutineId id;
        Routine::Handle handle;
        Handle<Component> owner;
        Component* ownerRaw;
        bool running = false;
        bool stopped = false;
    };
    struct CallbackList {
        std::vector<Component*> items;
        size_t holes = 0;
    };

    // Lifecycle.
    void activate(GameObject& object);
    void deactivate(GameObject& object);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void attachComponent(GameObject& object, Component& component);
    void processStarts();
    // The callback is a template argument so that each pass calls it directly (a virtual call,
    // no member-pointer dispatch) in a loop of its own.
    template <void (Component::*Callback)()>
    void runCallbacks(CallbackList& list, const char* name);
    void addTo(CallbackList& list, Component& c, int& slot);
    void removeFrom(CallbackList& list, int& slot);
    void compact(CallbackList& list, int Component::*slot);

    // Destruction.
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    static bool hasEnabledComponents(const GameObject& object);
    void forgetComponent(Component& component);
    void eraseObject(GameObject& object);
    void processDestroyQueue();
    void unloadActiveScene();
    void unloadScene(Scene& scene);

    // Scheduled calls and routines.
    void scheduleInvoke(Component& c, std::string operation, float delay, float repeat);
    void cancelInvokes(Component& c, std::string_view operation, bool all);
    bool hasInvoke(const Component& c, std::string_view operation) const;
    void runInvokes();
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineRecord& record);
    void stopRoutines(Component& owner, RoutineId only = 0);
    void resumeRoutines();
    void runRoutine(RoutineRecord& record, bool first);

    template <class F>
    void guarded(Component& c, const char* callback, F&& f);

    Time time_;
    float frameDuration_ = 1.0f / 60.0f;
    double physicsAccumulator_ = 0;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    // Per-type component lists (componentsOfType), stamped with the structure version they were
    // built at; any object or component that comes, goes or changes scene moves the version on.
    struct TypeListBase {
        virtual ~TypeListBase() = default;
        uint64_t builtAt = 0;
    };
    template <class T>
    struct TypeList final : TypeListBase {
        std::vector<T*> items;
        std::vector<Component*> components;  // the same components (T may be an interface)
        // Whether each component type met so far is a T: every component of one type gives the
        // same answer, so a rebuild asks the type system once per type, not once per component.
        std::unordered_map<const std::type_info*, bool> isT;
        T* cast(Component& c) {
            auto [known, fresh] = isT.try_emplace(&typeid(c), false);
            if (fresh) known->second = dynamic_cast<T*>(&c) != nullptr;
            if (!known->second) return nullptr;
            if constexpr (std::is_base_of_v<Component, T>)
                return static_cast<T*>(&c);
            else
                return dynamic_cast<T*>(&c);
        }
    };
    template <class T>
    const TypeList<T>& typeList() const;
    // Every type asked for gets a number, the same in every world, that picks its list here.
    static size_t newTypeListSlot();
    template <class T>
    static size_t typeListSlot() {
        static const size_t slot = newTypeListSlot();
        return slot;
    }
    mutable std::vector<std::unique_ptr<TypeListBase>> typeLists_;
    uint64_t structureVersion_ = 1;
    uint64_t liveComponentsVersion_ = 1;
    void structureChanged() {
        ++structureVersion_;
        ++liveComponentsVersion_;
    }
    std::vector<FrameSystem*> systems_;
    SceneSource* sceneSource_ = nullptr;
    int pendingSceneLoad_ = -1;
    bool quitRequested_ = false;
    std::string stopReason_;

    int constructionDepth_ = 0;
    std::vector<Handle<GameObject>> constructed_;

    CallbackList updateList_, fixedList_, lateList_;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    struct DelayedDestroy {
        Handle<GameObject> target;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    std::multimap<std::pair<double, uint64_t>, Invocation> invocations_;
    uint64_t invocationSequence_ = 0;

    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    RoutineId nextRoutineId_ = 1;
    bool inRoutinePhase_ = false;
};

template <class Visit>
void World::forEachObject(Visit&& visit) const {
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()})
        for (size_t i = 0; i < scene->objects_.size(); ++i) {
            GameObject& o = *scene->objects_[i];
            if (!o.destroyed_) visit(o);
        }
}

template <class T>
const World::TypeList<T>& World::typeList() const {
    const size_t index = typeListSlot<T>();
    if (index >= typeLists_.size()) typeLists_.resize(index + 1);
    std::unique_ptr<TypeListBase>& slot = typeLists_[index];
    if (!slot) slot = std::make_unique<TypeList<T>>();
    auto& list = static_cast<TypeList<T>&>(*slot);
    if (list.builtAt != structureVersion_) {
        list.items.clear();
        list.components.clear();
        forEachObject([&](GameObject& o) {
            for (auto& c : o.components_)
                if (!c->destroyed_)
                    if (T* typed = list.cast(*c)) {
                        list.items.push_back(typed);
                        list.components.push_back(c.get());
                    }
        });
        list.builtAt = structureVersion_;
    }
    return list;
}

}  // namespace engine
