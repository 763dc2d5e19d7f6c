// ICON 102: the program's icon, a blue cube on a sky-coloured disc.
#include "resources/Resources.h"

namespace {

// Draws the icon as text, one character a pixel, with a palette that turns each character into a
// colour. L is the cube's top face, D its left and M its right, s is the disc and '.' the area
// around it. A character used in the rows needs an entry in the palette.
const char* const kRows102[] = {
    "................................", "...........ssssssssss...........", "........ssssssssssssssss........",
    "......ssssssssssssssssssss......", ".....ssssssssssssssssssssss.....", "....ssssssssssLLssssssssssss....",
    "...ssssssssLLLLLLLLssssssssss...", "..sssssssLLLLLLLLLLLLsssssssss..", "..ssssLLLLLLLLLLLLLLLLLLsssssss.",
    ".sssssDLLLLLLLLLLLLLLLLLLMssssss", ".sssssDDDLLLLLLLLLLLLLLMMMssssss", ".sssssDDDDDLLLLLLLLLLMMMMMssssss",
    "ssssssDDDDDDDLLLLLLMMMMMMMssssss", "ssssssDDDDDDDDDLLMMMMMMMMMssssss", "ssssssDDDDDDDDDDMMMMMMMMMMssssss",
    "ssssssDDDDDDDDDDMMMMMMMMMMssssss", "ssssssDDDDDDDDDDMMMMMMMMMMssssss", "ssssssDDDDDDDDDDMMMMMMMMMMssssss",
    "ssssssDDDDDDDDDDMMMMMMMMMMssssss", ".sssssDDDDDDDDDDMMMMMMMMMMssssss", ".sssssDDDDDDDDDDMMMMMMMMMMsssss.",
    ".ssssssDDDDDDDDDMMMMMMMMMssssss.", "..sssssssDDDDDDDMMMMMMMssssssss.", "..ssssssssssDDDDMMMMsssssssssss.",
    "...ssssssssssssDMMssssssssssss..", "....ssssssssssssssssssssssss....", ".....ssssssssssssssssssssss.....",
    "......ssssssssssssssssssss......", "........ssssssssssssssss........", "...........ssssssssss...........",
    "................................", "................................",
};

// The values read as alpha, red, green, blue: 's' has alpha FF and the light blue 79, D3, FF,
// while '.' has alpha 0.
const IconPaletteEntry kPalette102[] = {
    {'.', 0x00000000u}, {'s', 0xFF79D3FFu}, {'L', 0xFF4F8FE8u}, {'M', 0xFF2A5BB0u}, {'D', 0xFF173A78u},
};

} // namespace

// The 32 is the one size stored with the rows, so kRows102 has to keep 32 strings of 32
// characters.
const IconResource kIconResource102 = {102, 32, kRows102, kPalette102, sizeof(kPalette102) / sizeof(kPalette102[0])};
