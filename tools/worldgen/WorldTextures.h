// Texture images of the sample worlds: showroom floor, walls and banner, the six sky
// faces (a horizon with hills that runs on across the four side faces), terrain ground.
#pragma once

#include "tools/cargen/ImageFiles.h"

RgbImage ShowroomFloorImage();
RgbImage ShowroomWallImage();
RgbImage ShowroomBannerImage();
// side: 0 +Z, 1 +X, 2 -Z, 3 -X, the order in which the faces join left to right as seen
// from inside.
RgbImage SkySideImage(int side);
RgbImage SkyTopImage();
RgbImage SkyBottomImage();
RgbImage TerrainGrassImage();
RgbImage TerrainDirtImage();
