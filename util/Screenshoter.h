#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

// The screenshot key, a development aid: each time P is pressed it saves the frame as "1.png",
// "2.png", … in its folder, `_sizeFactor` times larger than the screen, and raises Taken (the sound
// manager plays the click on it).
class Screenshoter : public Component {
public:
    Screenshoter() = default;
    Screenshoter(std::string folder, int sizeFactor) : _folder(std::move(folder)), _sizeFactor(sizeFactor) {}

    // The saved file's path.
    Event<const std::string&> Taken;

    int Counter() const { return _counter; }

protected:
    void Update() override;

private:
    std::string _folder = ".";
    int _sizeFactor = 1;
    int _counter = 1;
};
