#include "engine/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

Engine* Engine::_current = nullptr;

Engine::Engine(std::unique_ptr<Clock> clock) : _clock(std::move(clock))
{
    if (_current)
        throw std::logic_error("Only one engine may run at a time");
    _current = this;
    Time::Reset();
    Input::Reset();
    _scenes.push_back(std::make_unique<Scene>("Main"));
    _persistent = std::make_unique<Scene>("Persistent");
}

Engine::~Engine()
{
    // Services go last-made first, before the scenes, so a renderer never outlives its window.
    // Scenes go next; their components' OnDestroy runs while the engine is still current.
    for (auto& scene : _scenes)
        for (const auto& root : scene->Roots())
            root->RunDestroyCallbacks();
    for (const auto& root : _persistent->Roots())
        root->RunDestroyCallbacks();
    _routines.Collect();
    _scenes.clear();
    _persistent.reset();
    while (!_services.empty())
        _services.pop_back();
    _current = nullptr;
}

Engine& Engine::Current()
{
    if (!_current)
        throw std::logic_error("No engine is running");
    return *_current;
}

float Engine::FixedStep() const
{
    if (const auto* fixed = dynamic_cast<const FixedStepClock*>(_clock.get()))
        return fixed->Step();
    return FixedStepClock::DefaultStep;
}

void Engine::Frame() { Frame(_clock->NextDelta()); }

void Engine::Frame(float delta)
{
    _inFrame = true;
    Time::BeginFrame(delta);

    // Services are walked by index: a callback may make one on first use, which may move the vector.
    for (std::size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnInput();

    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (component && !component->_started && component->IsActiveAndEnabled()) {
            component->_started = true;
            component->Start();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _components[i];
        if (component && !component->_noUpdate && component->_started && component->IsActiveAndEnabled())
            component->Update();
    }

    _routines.Step();

    for (std::size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnTweens(delta);

    const std::size_t lateCount = _components.size();
    for (std::size_t i = 0; i < lateCount; ++i) {
        Component* component = _components[i];
        if (component && !component->_noLateUpdate && component->_started && component->IsActiveAndEnabled())
            component->LateUpdate();
    }
    for (std::size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnLate();

    DestroyMarked();
    for (std::size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnEndOfFrame();
    _inFrame = false;

    for (std::size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnRender();
    Input::EndFrame();
}

void Engine::Advance(float seconds)
{
    const float step = FixedStep();
    const double end = Time::TimeAsDouble() + seconds;
    do {
        Frame(step);
    } while (Time::TimeAsDouble() + Time::Epsilon < end);
}

void Engine::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        Frame();
}

bool Engine::RunUntil(const std::function<bool()>& condition, float limitSeconds)
{
    const float step = FixedStep();
    const int limit = static_cast<int>(limitSeconds / step);
    for (int i = 0; i < limit; ++i) {
        if (condition())
            return true;
        Frame(step);
    }
    return condition();
}

Scene& Engine::OpenScene(const std::string& name)
{
    _scenes.push_back(std::make_unique<Scene>(name));
    return *_scenes.back();
}

void Engine::Register(Component& component) { _components.push_back(&component); }

void Engine::Unregister(Component& component)
{
    auto it = std::find(_components.begin(), _components.end(), &component);
    if (it != _components.end()) {
        *it = nullptr;
        _componentsDirty = true;
    }
    std::erase(_pendingAwake, &component);
}

void Engine::QueueDestroy(GameObject& object) { _destroyObjects.push_back(&object); }

void Engine::QueueDestroy(Component& component) { _destroyComponents.push_back(&component); }

void Engine::QueueAwake(Component& component) { _pendingAwake.push_back(&component); }

void Engine::EndBuild()
{
    if (--_buildDepth > 0)
        return;
    std::vector<Component*> pending;
    pending.swap(_pendingAwake);
    for (Component* component : pending)
        component->_gameObject->Activate(*component);
}

void Engine::FlushDestroyed() { DestroyMarked(); }

void Engine::DestroyMarked()
{
    // Destroy callbacks may mark more objects: loop until nothing is left.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        std::vector<Component*> components;
        components.swap(_destroyComponents);
        for (Component* component : components) {
            GameObject& owner = *component->_gameObject;
            if (owner._destroying)
                continue;  // goes with its object
            owner.Deactivate(*component);
            _routines.StopAllOwnedBy(component);
            if (component->_awoken)
                component->OnDestroy();
            Unregister(*component);
            auto& list = owner._components;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
            if (it != list.end()) {
                std::unique_ptr<Component> owned = std::move(*it);
                list.erase(it);
                owner._lookups.clear();
            }
        }

        std::vector<GameObject*> objects;
        objects.swap(_destroyObjects);
        // A child marked with its parent goes with the parent.
        std::erase_if(objects, [&](GameObject* object) {
            for (GameObject* up = object->_parent; up; up = up->_parent)
                if (std::find(objects.begin(), objects.end(), up) != objects.end())
                    return true;
            return false;
        });
        for (GameObject* object : objects)
            object->RunDestroyCallbacks();
        _routines.Collect();
        for (GameObject* object : objects) {
            auto& list = object->_parent ? object->_parent->_children : object->_scene->_roots;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& child) { return child.get() == object; });
            if (it != list.end()) {
                std::unique_ptr<GameObject> owned = std::move(*it);
                list.erase(it);
            }
        }
    }
    _routines.Collect();
    if (_componentsDirty) {
        std::erase(_components, nullptr);
        _componentsDirty = false;
    }
}
