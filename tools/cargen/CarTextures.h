// The car's texture images: paint with racing stripes, the lamps and licence plate,
// and the tyre tread beside the rim's spokes.
#pragma once

#include "tools/cargen/ImageFiles.h"

// Across the car (u: sides 0, centre line 1) and along it (v: rear 0, front 1), door
// seams on the flanks from v 0.4 to 0.68.
RgbImage CarPaintImage();
// Top left headlight, top right tail light, bottom half the licence plate.
RgbImage CarLightsImage();
// Left half the tread (u around the tyre, v across it), right half the rim face.
RgbImage CarWheelImage();
