#pragma once
#include <functional>
#include <memory>
#include <utility>

// Base of everything in a scene that others may keep a non-owning reference to. The life token
// turns false the moment the object is freed, so a Ref read afterwards gives null, never a dangling pointer.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *_alive = false; }

    const std::shared_ptr<bool>& LifeToken() const { return _alive; }

protected:
    Object() = default;

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A non-owning reference to a scene object or component. Reads as null once its target is freed.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target), _alive(target ? target->LifeToken() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return _alive && *_alive ? _target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset()
    {
        _target = nullptr;
        _alive.reset();
    }

private:
    T* _target = nullptr;
    std::shared_ptr<bool> _alive;
};

// A listener that calls the target's handler with the event's arguments while the target lives, and
// does nothing once it is gone: `voxel.Moved.Add(BindRef(pulses, &VibrationManager::Voxel_Moved))`.
template <typename T, typename Method>
auto BindRef(Ref<T> target, Method method)
{
    return [target = std::move(target), method](auto&&... args) {
        if (T* object = target.Get())
            static_cast<void>(std::invoke(method, *object, std::forward<decltype(args)>(args)...));
    };
}
