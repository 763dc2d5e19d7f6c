// Writes RGB images as PNG (libpng), JPEG (libjpeg) and 24-bit BMP files, with fixed
// encoder settings and no time stamps, so the same pixels always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // rows from the top, three bytes (red, green, blue) a pixel

    RgbImage(int imageWidth, int imageHeight);
    void Set(int x, int y, double red, double green, double blue); // channels 0..1, clamped
};

// Each returns false when the file cannot be written in full.
bool WritePngFile(const std::string& path, const RgbImage& image);
bool WriteJpegFile(const std::string& path, const RgbImage& image, int quality);
bool WriteBmpFile(const std::string& path, const RgbImage& image);
