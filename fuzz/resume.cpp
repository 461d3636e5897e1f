#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ResumeFile.h"

// Whatever the bytes, the reader refuses them or gives a game that writes back and reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ResumeFile::Parsed parsed = ResumeFile::Parse(bytes);
    if (parsed.state.has_value() == !parsed.problem.empty())
        __builtin_trap();
    if (!parsed.state)
        return 0;
    const ResumeFile::Parsed again = ResumeFile::Parse(ResumeFile::ToJson(*parsed.state).dump());
    if (!again.state || !(*again.state == *parsed.state))
        __builtin_trap();
    return 0;
}
