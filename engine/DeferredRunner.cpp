/*
 * Keeps one hidden component per engine and starts on it a routine that counts frames down before
 * calling the action. A static reference caches that component; when it reads null, the persistent
 * roots are searched before a new holder is made. An engine must be running.
 */
#include "engine/DeferredRunner.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

DeferredRunner& DeferredRunner::Instance()
{
    static Ref<DeferredRunner> instance;
    if (DeferredRunner* alive = instance.Get())
        return *alive;
    Scene& persistent = Engine::Current().PersistentScene();
    GameObject* holder = nullptr;
    for (const auto& root : persistent.Roots())
        if (root->GetComponent<DeferredRunner>())
            holder = root.get();
    if (!holder) {
        // Made in the persistent scene directly: it is not part of any open scene.
        holder = &GameObject::CreateRoot(persistent, "DeferredRunner");
        holder->SetHidden(true);
    }
    DeferredRunner* runner = holder->GetComponent<DeferredRunner>();
    if (!runner)
        runner = &holder->AddComponent<DeferredRunner>();
    instance = runner;
    return *runner;
}

WaitHandle DeferredRunner::RunAfterFrames(int frames, std::function<void()> action)
{
    return Instance().StartRoutine(RunAfterFramesRoutine(frames, std::move(action)));
}

Routine DeferredRunner::RunAfterFramesRoutine(int frames, std::function<void()> action)
{
    // With 2 frames the test reads 2, 1, then 0, so the routine waits twice before acting.
    int left = frames;
    while (true) {
        // A negative count would never read 0: it runs at once, like 0.
        if (left-- <= 0) {
            // Calling an empty std::function would throw.
            if (action)
                action();
            co_return;
        }
        co_await Wait::NextFrame();
    }
}
