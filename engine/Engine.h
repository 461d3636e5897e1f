#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/routine/RoutineScheduler.h"

class Component;
class GameObject;
class Scene;

// A part of the engine that takes part in the frame (input, tweens, rendering, audio). Services are
// made on first use through Engine::Service<T>() and live as long as the engine. Within a phase they
// run in the order they were made.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnInput() {}
    virtual void OnTweens(float /*delta*/) {}
    virtual void OnLate() {}
    virtual void OnEndOfFrame() {}
    virtual void OnRender() {}
};

// The frame loop. One frame, always in this order:
//   1. the clock is sampled once; game time, delta and frame count advance
//   2. services deliver input
//   3. Start of every component that has not started (enabled and active), in creation order
//   4. Update of every started component, in creation order
//   5. routines are stepped, in start order
//   6. tweens are stepped
//   7. LateUpdate of every component, then services' late work
//   8. objects marked for destruction are destroyed; ended routines are freed
//   9. services render; the input edges of this frame are cleared
// Components made during a frame get their Start in the next frame. Exactly one engine is current
// at a time; tests make their own.
class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<FixedStepClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent() { return _current != nullptr; }

    // One frame with the clock's next delta.
    void Frame();
    // One frame covering exactly this much game time.
    void Frame(float delta);
    // Frames of the fixed step until at least this much game time has passed (at least one frame).
    void Advance(float seconds);
    void RunFrames(int count);
    // Fixed-step frames until the condition holds (tested before each frame); false when it still does
    // not after that much game time.
    bool RunUntil(const std::function<bool()>& condition, float limitSeconds);

    Clock& GetClock() { return *_clock; }
    float FixedStep() const;

    Scene& ActiveScene() { return *_scenes.front(); }
    Scene& OpenScene(const std::string& name);
    const std::vector<std::unique_ptr<Scene>>& OpenScenes() const { return _scenes; }
    // A scene outside the open ones: never searched, never unloaded (the deferred runner lives here).
    Scene& PersistentScene() { return *_persistent; }

    RoutineScheduler& Routines() { return _routines; }

    template <typename T>
    T& Service()
    {
        for (const auto& [type, service] : _services)
            if (type == typeid(T))
                return static_cast<T&>(*service);
        auto made = std::make_unique<T>();
        T& result = *made;
        _services.emplace_back(typeid(T), std::move(made));
        return result;
    }
    template <typename T>
    T* FindService()
    {
        for (const auto& [type, service] : _services)
            if (type == typeid(T))
                return static_cast<T*>(service.get());
        return nullptr;
    }

    // What would otherwise be process-wide (the pointer and keys, the screen size, the lists of enabled
    // cameras and renderers, the window's events): one value of each type per engine, made on first use
    // and gone with the engine, so nothing one engine set is seen by the next.
    template <typename T>
    static T& State()
    {
        static const std::size_t slot = _stateSlots++;
        Engine& engine = Current();
        if (slot >= engine._states.size())
            engine._states.resize(slot + 1);
        auto& held = engine._states[slot];
        if (!held)
            held = std::shared_ptr<void>(std::make_shared<T>());
        return *static_cast<T*>(held.get());
    }

    // Destroys what was marked now, outside a frame (tests and shutdown).
    void FlushDestroyed();
    bool InFrame() const { return _inFrame; }

private:
    friend class Component;
    friend class GameObject;
    friend class Template;

    void Register(Component& component);
    void Unregister(Component& component);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void QueueAwake(Component& component);
    void BeginBuild() { ++_buildDepth; }
    void EndBuild();
    bool Building() const { return _buildDepth > 0; }
    void DestroyMarked();

    static Engine* _current;
    static inline std::atomic<std::size_t> _stateSlots{0};

    // First, so that it goes last: components still leave the renderers' lists as the scenes go.
    std::vector<std::shared_ptr<void>> _states;

    std::unique_ptr<Clock> _clock;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    RoutineScheduler _routines;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> _services;

    // The frame's three walks, each in creation order: components not yet started, and started ones
    // whose class has an Update or a LateUpdate (so a frame never visits the many that have neither).
    // Null slots (destroyed, started, or found to have nothing to call) are compacted at the end of a frame.
    std::vector<Component*> _unstarted;
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    std::uint64_t _nextOrder = 0;
    bool _componentsDirty = false;
    void Started(Component& component);
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    std::vector<Component*> _pendingAwake;
    int _buildDepth = 0;
    bool _inFrame = false;
};
