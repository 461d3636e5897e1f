#include "engine/ui/BuiltInFont.h"

// The build names the font file; the assembler copies its bytes into the read-only data.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl engine_built_in_font\n"
    ".hidden engine_built_in_font\n"
    ".globl engine_built_in_font_end\n"
    ".hidden engine_built_in_font_end\n"
    "engine_built_in_font:\n"
    ".incbin \"" BUILT_IN_FONT_FILE "\"\n"
    "engine_built_in_font_end:\n"
    ".previous\n");

extern "C" const unsigned char engine_built_in_font[];
extern "C" const unsigned char engine_built_in_font_end[];

std::vector<unsigned char> BuiltInFont::Bytes()
{
    return std::vector<unsigned char>(engine_built_in_font, engine_built_in_font_end);
}
