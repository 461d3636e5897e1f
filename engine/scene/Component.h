#pragma once
#include <cstdint>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

class GameObject;
class Transform;

// Behaviour attached to a scene object. The engine calls, in this order over a component's life:
//   Awake      once, when it is first part of an active hierarchy (at once when added to an active
//              object; after the whole tree is built when made by a template)
//   OnEnable   each time it becomes enabled and active in the hierarchy (right after Awake the first time)
//   Start      once, at the start of the first frame in which it is enabled and active, before any Update
//   Update / LateUpdate   every frame while enabled and active
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, when its object (or it) is destroyed at the end of the frame, after OnDisable
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Destroy was called; the component goes at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Runs the routine's first step at once and returns its handle. The routine ends silently when this
    // component's object is deactivated or destroyed. Starting on an inactive object logs an error and
    // returns a stopped handle.
    WaitHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    template <typename T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's own versions only note that the class has none, so that the frame stops calling them:
    // most components never update.
    virtual void Update() { _noUpdate = true; }
    virtual void LateUpdate() { _noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroying = false;
    bool _noUpdate = false;
    bool _noLateUpdate = false;
    std::uint64_t _order = 0;  // creation order, which the frame's walks keep
};
