#pragma once
#include <functional>

#include "engine/scene/Component.h"

// The hidden, persistent routine owner: runs actions some frames later and owns callbacks whose own
// owner may be gone. Made on first use in the engine's persistent scene, left out of scene searches.
class DeferredRunner : public Component {
public:
    static DeferredRunner& Instance();

    // Calls the action `frames` frames after the call; with 0 it is called inside the call itself.
    static WaitHandle RunAfterFrames(int frames, std::function<void()> action);
    static WaitHandle RunAfterOneFrame(std::function<void()> action) { return RunAfterFrames(1, std::move(action)); }

private:
    static Routine RunAfterFramesRoutine(int frames, std::function<void()> action);
};
