/*
 * Turns a key press into a capture request and finishes the work later, in a callback that saves
 * the pixels, logs the path and raises the event.
 */
#include "util/Screenshoter.h"

#include <filesystem>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"

void Screenshoter::Update()
{
    if (!Input::KeyPressed(Input::Key::P))
        return;
    const std::string path = (std::filesystem::path(_folder) / (std::to_string(_counter) + ".png")).string();
    // The number is used up at the press, so a second request made before the first is saved gets
    // its own file name; a failed save leaves a gap.
    ++_counter;
    // The frame is read once it is drawn, at the end of this frame.
    Ref<Screenshoter> self(this);
    Engine::Current().Service<Renderer>().RequestCapture(_sizeFactor,
                                                         [self, path](std::vector<std::uint8_t> rgba, glm::ivec2 size) {
                                                             if (!Png::Save(path, rgba, size))
                                                                 return;
                                                             Log::Info("Screenshot " + path);
                                                             // The component may be gone by now; the picture is
                                                             // still saved and only the event is skipped.
                                                             if (Screenshoter* owner = self.Get())
                                                                 owner->Taken.Invoke(path);
                                                         });
}
