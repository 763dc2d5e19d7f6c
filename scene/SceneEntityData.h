// The data blocks of the world entities the Scene understands, as they lie in a world
// file (little-endian) and as the records the entity steps are handed. The entity type
// ids themselves (ENTITY_LIGHT, ENTITY_SKYBOX, ENTITY_REFERENCE) come with the world-file
// records.
#pragma once

#include <cstdint>

// The author id that sky-box and reference entities carry.
inline constexpr char SCENE_ENTITY_AUTHOR[] = "TANVO";
inline constexpr uint8_t SCENE_ENTITY_AUTHOR_LENGTH = 5;

// A light entity's block: 80 bytes. Colours are r, g, b, a.
struct LightData {
    int32_t type; // 0 point, 1 spot, 2 directional, 3 no light
    float diffuse[4];
    float specular[4];
    float ambient[4];
    float range;
    float falloff;
    float attenuation0;
    float attenuation1;
    float attenuation2;
    float theta;
    float phi;
};
static_assert(sizeof(LightData) == 80, "a light entity's block is 80 bytes");

inline constexpr int32_t LIGHT_DATA_NO_LIGHT = 3;

// The six face images of a sky box, in face order +Z, -Z, -X, +X, +Y, -Y; each name
// NUL-terminated, empty for none.
struct SkyBoxData {
    uint32_t value0; // kept, not used
    char names[6][256];
};

inline constexpr int32_t REFERENCE_EXTERNAL_XFILE = 1;

// A reference to an external .x file, named relative to the world file's folder.
struct ReferenceData {
    int32_t type;
    uint32_t values[4];  // kept, not used
    char fileName[1024]; // NUL-terminated; empty when the block's name does not fit
};
