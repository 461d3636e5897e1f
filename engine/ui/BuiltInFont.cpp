#include "engine/ui/BuiltInFont.h"

// The build names the font file; the assembler copies its bytes into the read-only data.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl quarrion_built_in_font\n"
    ".hidden quarrion_built_in_font\n"
    ".globl quarrion_built_in_font_end\n"
    ".hidden quarrion_built_in_font_end\n"
    "quarrion_built_in_font:\n"
    ".incbin \"" QUARRION_BUILT_IN_FONT "\"\n"
    "quarrion_built_in_font_end:\n"
    ".previous\n");

extern "C" const unsigned char quarrion_built_in_font[];
extern "C" const unsigned char quarrion_built_in_font_end[];

std::vector<unsigned char> BuiltInFont::Bytes()
{
    return std::vector<unsigned char>(quarrion_built_in_font, quarrion_built_in_font_end);
}
