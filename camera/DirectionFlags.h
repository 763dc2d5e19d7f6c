// Directions of a Player::Move, combined as bits.
#pragma once

#include <cstdint>

enum DirectionFlags : uint32_t {
    DIR_FORWARD = 0x01,  // along the camera's look axis
    DIR_BACKWARD = 0x02, // against it
    DIR_LEFT = 0x04,     // against the Player's right axis
    DIR_RIGHT = 0x08,    // along it
    DIR_UP = 0x10,       // along the Player's up axis
    DIR_DOWN = 0x20,     // against it
};

constexpr DirectionFlags operator|(DirectionFlags a, DirectionFlags b)
{
    return static_cast<DirectionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
