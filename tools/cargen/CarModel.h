// The program's demonstration car as a frame hierarchy: a body mesh (paint, glass,
// lights, trim and chrome) and four wheels (tyre and rim) whose frames the viewer spins
// about their local X axes; the two front wheels hang in pivot frames that it turns
// about their local Y axes to steer. Y is up, the car faces +Z, X points to its right.
#pragma once

#include "tools/cargen/XFileWriter.h"

// Texture files the car's materials name, written beside the .x file.
inline constexpr const char* CAR_PAINT_TEXTURE = "carpaint.jpg";
inline constexpr const char* CAR_LIGHTS_TEXTURE = "carlights.bmp";
inline constexpr const char* CAR_WHEEL_TEXTURE = "carwheel.png";

// The car is shaped in units of about 0.35 m (13 of them long) and written scaled by
// CAR_SCALE, about 19 units long with its bumpers, so that the viewer's start-up orbit
// (40 units away) shows it at a good size. It is centred on the origin in x and z and
// its wheels touch the plane y = CAR_GROUND_HEIGHT.
inline constexpr double CAR_SCALE = 1.4;
inline constexpr double CAR_GROUND_HEIGHT = -2.0 * CAR_SCALE;

ModelFrame BuildCarModel();
