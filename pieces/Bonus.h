#pragma once
#include <glm/glm.hpp>
#include <limits>

#include "pieces/Element.h"

class Template;
class Transform;

// A shard: what a destroyed block leaves on its cell. The voxel turns it into a point; any other
// block running over it destroys it.
class Bonus : public Element {
public:
    bool Collected() const { return _collected; }
    // The shards dropped on this cell: one object carries them all, collected together.
    int Count() const { return _count; }
    void AddOne()
    {
        if (_count < std::numeric_limits<int>::max())
            ++_count;
    }

    // Shrinks away and is destroyed; none when it was already collected.
    WaitHandle Collect();
    // Fade in while the local height goes to 0.
    WaitHandle Pull();

    struct Factory {
        static Bonus& Create(const Template& bonusTemplate, const glm::vec3& position, float animationDuration,
                             Ease animationEase, Transform& container);
    };

private:
    bool _collected = false;
    int _count = 1;
};
