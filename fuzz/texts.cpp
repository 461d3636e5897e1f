/*
 * Loads arbitrary bytes as the Russian texts and looks up one key, taking a runtime_error as a
 * refusal. The engine and the manager are static, so they are built once and reused for each
 * input.
 */
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "localisation/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Engine engine;
    static LocalizationManager& manager = GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
    try {
        manager.LoadText(std::string(reinterpret_cast<const char*>(data), size), "localization.json", "Russian");
        manager.GetText("word great");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
