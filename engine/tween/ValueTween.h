#pragma once
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>
#include <type_traits>

#include "engine/tween/TweenCore.h"

// A tween of one value of type T (float, int, glm::vec2/3/4, glm::quat) read and written through a getter
// and a setter. Vectors mix component by component (colours are RGBA vec4), ints round to the nearest,
// quaternions turn the shortest way; a relative quaternion end is a turn about the object's own axes.
template <typename T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(Getter getter, Setter setter, const T& end, float duration)
        : TweenCore(duration), _getter(std::move(getter)), _setter(std::move(setter)), _given(end)
    {
    }

    void SetFrom(const TweenValue* value) override
    {
        // Both ends are fixed now and the start is shown at once.
        const T current = _getter();
        if (value) {
            _start = Convert(*value);
            _end = _relative ? Offset(_start, _given) : _given;
        } else {
            _start = _relative ? Offset(current, _given) : _given;
            _end = current;
        }
        _fixed = true;
        _setter(_start);
    }

    static T Mix(const T& a, const T& b, double t)
    {
        if constexpr (std::is_same_v<T, int>) {
            return static_cast<int>(std::lround(a + static_cast<double>(b - a) * t));
        } else if constexpr (std::is_same_v<T, glm::quat>) {
            if (t == 0.0)
                return a;
            if (t == 1.0)
                return b;
            return glm::slerp(a, b, static_cast<float>(t));
        } else if constexpr (std::is_same_v<T, float>) {
            const auto f = static_cast<float>(t);
            return a * (1.0f - f) + b * f;
        } else {
            const auto f = static_cast<float>(t);
            return a * (1.0f - f) + b * f;
        }
    }

    // The turn q made k times.
    static glm::quat Power(const glm::quat& q, std::int64_t k)
    {
        const float angle = glm::angle(q);
        if (angle < 1e-7f)
            return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return glm::angleAxis(angle * static_cast<float>(k), glm::axis(q));
    }

protected:
    void Startup() override
    {
        if (_fixed)
            return;
        _start = _getter();
        _end = _relative ? Offset(_start, _given) : _given;
    }

    void Apply(std::int64_t loop, double eased) override
    {
        if constexpr (Snappable) {
            if (_snapping > 0.0) {
                _shown = Snapped(loop, eased);
                _shownOnce = true;
                _setter(_shown);
                return;
            }
        }
        _setter(ValueAt(loop, eased));
    }

    bool ShowsSameAs(std::int64_t loop, double eased) const override
    {
        if constexpr (Snappable)
            return _snapping > 0.0 && _shownOnce && Snapped(loop, eased) == _shown;
        else
            return false;
    }

private:
    // Whole steps only mean something for floats and float vectors (ints step by one already).
    static constexpr bool Snappable = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
                                      std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;

    T ValueAt(std::int64_t loop, double eased) const
    {
        if (_loopType == LoopType::Incremental && loop > 0)
            return Mix(Advance(loop), Advance(loop + 1), eased);
        return Mix(_start, _end, eased);
    }

    // The value in whole steps from the loop's start; the ends themselves are shown exactly.
    T Snapped(std::int64_t loop, double eased) const
    {
        const T value = ValueAt(loop, eased);
        if (eased == 0.0 || eased == 1.0)
            return value;
        const T origin = _loopType == LoopType::Incremental && loop > 0 ? Advance(loop) : _start;
        const auto step = static_cast<float>(_snapping);
        return origin + glm::round((value - origin) / step) * step;
    }

    static T Offset(const T& start, const T& offset)
    {
        if constexpr (std::is_same_v<T, glm::quat>)
            return start * offset;
        else
            return start + offset;
    }

    // The start of loop k of an incremental tween: k changes on from the first start.
    T Advance(std::int64_t k) const
    {
        if constexpr (std::is_same_v<T, glm::quat>) {
            return glm::normalize(Power(_end * glm::inverse(_start), k) * _start);
        } else if constexpr (std::is_same_v<T, int>) {
            return static_cast<int>(_start + (_end - _start) * k);
        } else {
            return _start + (_end - _start) * static_cast<float>(k);
        }
    }

    static T Convert(const TweenValue& value)
    {
        if (const T* exact = std::get_if<T>(&value))
            return *exact;
        if constexpr (std::is_same_v<T, float>) {
            if (const int* whole = std::get_if<int>(&value))
                return static_cast<float>(*whole);
        }
        throw std::invalid_argument("The from value does not match the tween's value type");
    }

    Getter _getter;
    Setter _setter;
    T _given;
    T _start{};
    T _end{};
    T _shown{};  // the value shown last, when snapping
    bool _shownOnce = false;
    bool _fixed = false;
};
