// Chunk ids of the ZOL world format. The container walk needs CHUNK_ENTITY (entities are
// dispatched whatever author id they carry); the loader has a handler for each id.
#pragma once

#include <cstdint>

constexpr uint16_t CHUNK_GROUP = 0x10;
constexpr uint16_t CHUNK_MESH = 0x20;
constexpr uint16_t CHUNK_SURFACES = 0x30;
constexpr uint16_t CHUNK_INDICES = 0x40;
constexpr uint16_t CHUNK_VERTICES = 0x50;
constexpr uint16_t CHUNK_ENTITY = 0x80;
constexpr uint16_t CHUNK_MATERIALS = 0x90;
constexpr uint16_t CHUNK_TEXTURES = 0xA0;
