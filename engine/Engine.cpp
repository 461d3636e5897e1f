/*
 * Owns the frame loop and the lists that decide when a component is called. Register queues a new
 * component, the start walk in Frame moves it to the update lists once it is active, and
 * Unregister takes it out on destruction. Destruction has two halves: the QueueDestroy calls only
 * mark, and DestroyMarked later runs the callbacks and frees the memory. Slots are nulled while
 * lists are walked and compacted at the end of DestroyMarked, so indexes stay valid while
 * callbacks destroy things.
 */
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
    // Set before the resets and the scenes, so code reached from them can already use Current()
    // and State().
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
    // Popped one by one because a vector does not promise the order in which it destroys its
    // elements.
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
    // A clock without a fixed step falls back to the default, so Advance and RunUntil step evenly
    // under either kind.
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

    // Only those made before this point start in this frame: one made by a Start waits for the next.
    const std::uint64_t madeBefore = _nextOrder;
    // Register appends in rising order, so the first component at or past madeBefore ends the
    // walk. If _nextOrder was 12 here, component 12, made by a Start, waits. Inactive components
    // keep their slot and are tried again next frame.
    for (std::size_t i = 0; i < _unstarted.size(); ++i) {
        Component* component = _unstarted[i];
        if (!component)
            continue;
        if (component->_order >= madeBefore)
            break;
        if (!component->_started && component->IsActiveAndEnabled()) {
            // The flag, the slot and the update lists are settled before Start runs, so a Start
            // that destroys its own component finds Unregister looking in the right lists.
            component->_started = true;
            _unstarted[i] = nullptr;
            _componentsDirty = true;
            Started(*component);
            component->Start();
        }
    }
    for (std::size_t i = 0; i < _updaters.size(); ++i) {
        Component* component = _updaters[i];
        if (!component || component->_noUpdate || !component->IsActiveAndEnabled())
            continue;
        component->Update();
        // Looked at only while still listed: an Update may destroy its own object at once.
        if (_updaters[i] == component && component->_noUpdate) {
            _updaters[i] = nullptr;
            _componentsDirty = true;
        }
    }

    _routines.Step();

    for (std::size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnTweens(delta);

    for (std::size_t i = 0; i < _lateUpdaters.size(); ++i) {
        Component* component = _lateUpdaters[i];
        if (!component || component->_noLateUpdate || !component->IsActiveAndEnabled())
            continue;
        component->LateUpdate();
        if (_lateUpdaters[i] == component && component->_noLateUpdate) {
            _lateUpdaters[i] = nullptr;
            _componentsDirty = true;
        }
    }
    for (std::size_t i = 0; i < _services.size(); ++i)
        _services[i].second->OnLate();

    // Anything marked after this call, in OnEndOfFrame or OnRender, stays alive until the next
    // DestroyMarked.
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
    // With a step of 0.02, advancing 0.05 takes three frames and 0 still takes one. Epsilon keeps
    // a sum that falls a rounding error short from costing an extra frame.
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
    // Rounded down: 0.05 seconds at a step of 0.02 allows two frames. A limit below one step runs
    // none and only tests the condition.
    const int limit = static_cast<int>(limitSeconds / step);
    for (int i = 0; i < limit; ++i) {
        if (condition())
            return true;
        Frame(step);
    }
    // The loop tests before each frame, so the result of the last frame is tested here.
    return condition();
}

Scene& Engine::OpenScene(const std::string& name)
{
    _scenes.push_back(std::make_unique<Scene>(name));
    return *_scenes.back();
}

void Engine::Register(Component& component)
{
    component._order = _nextOrder++;
    _unstarted.push_back(&component);
}

namespace {
// Null slots wait for the end of the frame, so that a walk going through a list never sees it move.
bool ClearSlot(std::vector<Component*>& list, const Component& component)
{
    const auto it = std::find(list.begin(), list.end(), &component);
    // A miss is normal: a component with no Update or LateUpdate has no slot in that list.
    if (it == list.end())
        return false;
    *it = nullptr;
    return true;
}

}

void Engine::Started(Component& component)
{
    // Into its place by creation order; the started are mostly the newest, so it is looked for from the end.
    const auto insert = [&component](std::vector<Component*>& list) {
        auto place = list.end();
        // Null slots are stepped over as well. Inserting order 5 into 3, null, 9 passes 9 and the
        // null and gives 3, 5, null, 9.
        while (place != list.begin() && (!*(place - 1) || (*(place - 1))->_order > component._order))
            --place;
        list.insert(place, &component);
    };
    if (!component._noUpdate)
        insert(_updaters);
    if (!component._noLateUpdate)
        insert(_lateUpdaters);
}

void Engine::Unregister(Component& component)
{
    if (component._started) {
        _componentsDirty |= ClearSlot(_updaters, component);
        _componentsDirty |= ClearSlot(_lateUpdaters, component);
    } else {
        _componentsDirty |= ClearSlot(_unstarted, component);
    }
    std::erase(_pendingAwake, &component);
}

void Engine::QueueDestroy(GameObject& object) { _destroyObjects.push_back(&object); }

void Engine::QueueDestroy(Component& component) { _destroyComponents.push_back(&component); }

void Engine::QueueAwake(Component& component) { _pendingAwake.push_back(&component); }

void Engine::EndBuild()
{
    // Builds nest, and only the outermost end activates what was queued.
    if (--_buildDepth > 0)
        return;
    std::vector<Component*> pending;
    // Swapped out first, so a build begun during Activate queues into an empty list, not the one
    // being walked.
    pending.swap(_pendingAwake);
    for (Component* component : pending)
        component->_gameObject->Activate(*component);
}

// Must not be called from inside a walk of the component lists, since compacting them would shift
// the slots.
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
            // Searched only now, because the callbacks above may have changed the owner's list.
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
            if (it != list.end()) {
                // Held in a local so that the destructor runs after the list and the owner's
                // lookups no longer know the component.
                std::unique_ptr<Component> owned = std::move(*it);
                list.erase(it);
                owner.ForgetLookups();
            }
        }

        // Taken after the components, so objects marked by their OnDestroy go in this same pass.
        std::vector<GameObject*> objects;
        objects.swap(_destroyObjects);
        // A child marked with its parent goes with the parent.
        std::erase_if(objects, [&](GameObject* object) {
            // Looks at every ancestor: with A, its child B and B's child C all marked, only A
            // stays.
            for (GameObject* up = object->_parent; up; up = up->_parent)
                if (std::find(objects.begin(), objects.end(), up) != objects.end())
                    return true;
            return false;
        });
        // All callbacks run before any of these objects is freed, so one may still reach another.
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
        std::erase(_unstarted, nullptr);
        std::erase(_updaters, nullptr);
        std::erase(_lateUpdaters, nullptr);
        _componentsDirty = false;
    }
}
