// The texts under which the settings dialog shows formats, multisample types, device types,
// vertex processing types and present intervals.
#include "device/FormatNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatNamesTest, NamedFormatsAreTheirEnumeratorNames)
{
    struct Named {
        int value;
        const char* name;
    };
    // Values are written as numbers, so the names are checked against the Direct3D values and not
    // against the enumerators that the lookup itself may use.
    const Named cases[] = {
        {0, "D3DFMT_UNKNOWN"},
        {20, "D3DFMT_R8G8B8"},
        {36, "D3DFMT_A16B16G16R16"},
        {41, "D3DFMT_P8"},
        {52, "D3DFMT_A4L4"},
        {67, "D3DFMT_A2W10V10U10"},
        {70, "D3DFMT_D16_LOCKABLE"},
        {73, "D3DFMT_D15S1"},
        {81, "D3DFMT_L16"},
        {102, "D3DFMT_INDEX32"},
        {110, "D3DFMT_Q16W16V16U16"},
        {117, "D3DFMT_CxV8U8"},
        {static_cast<int>(MAKEFOURCC('D', 'X', 'T', '3')), "D3DFMT_DXT3"},
        {static_cast<int>(MAKEFOURCC('U', 'Y', 'V', 'Y')), "D3DFMT_UYVY"},
        {static_cast<int>(MAKEFOURCC('M', 'E', 'T', '1')), "D3DFMT_MULTI2_ARGB8"},
    };
    for (const Named& test : cases) {
        EXPECT_STREQ(FormatName(static_cast<D3DFORMAT>(test.value)), test.name) << test.value;
    }
}

TEST(FormatNamesTest, FiftySixFormatsHaveANameAndNoOtherDoes)
{
    int named = 0;
    for (int value = -4; value < 256; ++value) {
        // Adds 1 for each value that has a name. Value 0 counts, because D3DFMT_UNKNOWN is a name
        // and differs from the fallback text. The std::string makes this a comparison of text, not
        // of pointers.
        named += std::string(FormatName(static_cast<D3DFORMAT>(value))) != "Unknown format";
    }
    // Four-character codes lie far outside the range above: MAKEFOURCC puts the first character in
    // the lowest byte, so DXT3 is 0x33545844. RGBG and GRGB are the codes of D3DFMT_R8G8_B8G8 and
    // D3DFMT_G8R8_G8B8, which must stay unnamed, so at most eight of these ten add to the total.
    for (const char* code : {"UYVY", "RGBG", "YUY2", "GRGB", "DXT1", "DXT2", "DXT3", "DXT4", "DXT5", "MET1"}) {
        named += std::string(FormatName(static_cast<D3DFORMAT>(MAKEFOURCC(code[0], code[1], code[2], code[3])))) !=
                 "Unknown format";
    }
    // Naming a further format changes this total, so the number has to move together with the
    // table.
    EXPECT_EQ(named, 56);
    for (D3DFORMAT unnamed : {D3DFMT_D32F_LOCKABLE, D3DFMT_D24FS8, D3DFMT_R8G8_B8G8, D3DFMT_G8R8_G8B8,
                              static_cast<D3DFORMAT>(-1), static_cast<D3DFORMAT>(0x7FFFFFFF)}) {
        EXPECT_STREQ(FormatName(unnamed), "Unknown format") << unnamed;
    }
}

TEST(FormatNamesTest, MultisampleTypesAreNamedFromNoneTo16Samples)
{
    EXPECT_STREQ(MultiSampleTypeName(D3DMULTISAMPLE_NONE), "D3DMULTISAMPLE_NONE");
    EXPECT_STREQ(MultiSampleTypeName(D3DMULTISAMPLE_NONMASKABLE), "D3DMULTISAMPLE_NONMASKABLE");
    // Starts at 2 because value 1 is D3DMULTISAMPLE_NONMASKABLE; from there on the value equals
    // the sample count.
    for (int samples = 2; samples <= 16; ++samples) {
        EXPECT_EQ(MultiSampleTypeName(static_cast<D3DMULTISAMPLE_TYPE>(samples)),
                  "D3DMULTISAMPLE_" + std::to_string(samples) + "_SAMPLES");
    }
    // One value below the range, the first one past 16, and the largest int.
    for (int other : {-1, 17, 0x7FFFFFFF}) {
        EXPECT_STREQ(MultiSampleTypeName(static_cast<D3DMULTISAMPLE_TYPE>(other)), "Unknown D3DMULTISAMPLE_TYPE");
    }
}

TEST(FormatNamesTest, DeviceVertexProcessingAndIntervalNamesFollowTheirTables)
{
    struct Row {
        UINT value;
        const char* deviceType;
        const char* vertexProcessing;
        const char* interval;
    };
    // One value goes through three lookups, so each row mixes hits and misses. Intervals are
    // single bits and not a running count: 3 is a device type and a processing type but no
    // interval, and THREE has the value 4.
    const Row rows[] = {
        {0, "Unknown D3DDEVTYPE", "Unknown VERTEXPROCESSING_TYPE", "D3DPRESENT_INTERVAL_DEFAULT"},
        {1, "D3DDEVTYPE_HAL", "SOFTWARE_VP", "D3DPRESENT_INTERVAL_ONE"},
        {2, "D3DDEVTYPE_REF", "MIXED_VP", "D3DPRESENT_INTERVAL_TWO"},
        {3, "D3DDEVTYPE_SW", "HARDWARE_VP", "Unknown Present-Interval"},
        {4, "Unknown D3DDEVTYPE", "PURE_HARDWARE_VP", "D3DPRESENT_INTERVAL_THREE"},
        {8, "Unknown D3DDEVTYPE", "Unknown VERTEXPROCESSING_TYPE", "D3DPRESENT_INTERVAL_FOUR"},
        {0x80000000u, "Unknown D3DDEVTYPE", "Unknown VERTEXPROCESSING_TYPE", "D3DPRESENT_INTERVAL_IMMEDIATE"},
        {5, "Unknown D3DDEVTYPE", "Unknown VERTEXPROCESSING_TYPE", "Unknown Present-Interval"},
    };
    for (const Row& row : rows) {
        EXPECT_STREQ(DeviceTypeName(static_cast<D3DDEVTYPE>(row.value)), row.deviceType) << row.value;
        EXPECT_STREQ(VertexProcessingTypeName(static_cast<VERTEXPROCESSING_TYPE>(row.value)), row.vertexProcessing)
            << row.value;
        EXPECT_STREQ(PresentIntervalName(row.value), row.interval) << row.value;
    }
}

} // namespace
