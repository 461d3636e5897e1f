#include "engine/ui/UiDriver.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

GameObject* UiDriver::Find(const std::string& name)
{
    for (const auto& scene : Engine::Current().OpenScenes())
        if (GameObject* found = scene->Find(name))
            return found;
    return nullptr;
}

glm::vec2 UiDriver::ScreenCenter(const RectTransform& rect)
{
    Engine::Current().Service<UiSystem>().Layout();
    const Canvas* canvas = Canvas::Of(rect.gameObject());
    if (!canvas)
        throw std::logic_error("The object is not on a canvas");
    return canvas->ScreenRect(rect).Center();
}

bool UiDriver::Click(const std::string& name)
{
    GameObject* object = Find(name);
    const Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button || !object->ActiveInHierarchy())
        return false;
    Click(*button);
    return true;
}

void UiDriver::Click(const Button& button) { ClickAt(ScreenCenter(button.gameObject().TransformAs<RectTransform>())); }

void UiDriver::ClickAt(glm::vec2 screenPoint)
{
    Engine& engine = Engine::Current();
    Input::InjectPointerDown(screenPoint);
    engine.Frame();
    Input::InjectPointerUp(screenPoint);
    engine.Frame();
}

void UiDriver::Drag(glm::vec2 from, glm::vec2 to, int frames)
{
    Engine& engine = Engine::Current();
    Input::InjectPointerDown(from);
    engine.Frame();
    for (int i = 1; i <= frames; ++i) {
        Input::InjectPointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        engine.Frame();
    }
    engine.Frame();
    Input::InjectPointerUp(to);
    engine.Frame();
}
