/*
 * Parses arbitrary bytes as a skins file and traps if looking up a skin's name gives a different
 * entry, as two skins with one name would. A runtime_error counts as a refusal.
 */
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "powers/SkinsData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const SkinsData skins = SkinsData::Parse(std::string(reinterpret_cast<const char*>(data), size), "skins.json");
        for (const SkinData& skin : skins.Skins())
            if (skins.Find(skin.Name()) != &skin)
                __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
