#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/PlayerRecord.h"

// Whatever the bytes, the reader gives a whole record; a sound one reads back the same once written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PlayerRecord::ReadResult read = PlayerRecord::Read(bytes, 10);
    if (read.record.level < 0 || read.record.level >= 10 || read.record.bestScore < 0 ||
        read.record.collectedBlocks < 0 || read.record.skins.empty() || read.record.selectedSkin.empty())
        __builtin_trap();
    const PlayerRecord::ReadResult again = PlayerRecord::Read(read.record.ToJson().dump(), 10);
    if (!again.Sound() || !(again.record == read.record))
        __builtin_trap();
    return 0;
}
