// Construction and destruction of the enumeration records.
#include "device/EnumerationRecords.h"

#include <cstring>

// Builds the three record types of the survey tree and tears it down from the top: deleting an
// AdapterInfo deletes its devices, whose destructors delete their format combinations.
FormatCombination::FormatCombination(UINT adapter, D3DDEVTYPE type, const D3DCAPS9& deviceCaps, D3DFORMAT display,
                                     D3DFORMAT backBuffer, bool isWindowed)
    : adapterOrdinal(adapter), deviceType(type), caps(deviceCaps), adapterFormat(display), backBufferFormat(backBuffer),
      windowed(isWindowed)
{}

FormatCombination::~FormatCombination() = default;

DeviceInfo::DeviceInfo(D3DDEVTYPE type, const D3DCAPS9& deviceCaps) : deviceType(type), caps(deviceCaps) {}

DeviceInfo::~DeviceInfo()
{
    // Combinations must come from new and sit in one list only, or this delete would hit them
    // twice.
    for (FormatCombination* combination : formatCombinations) {
        delete combination;
    }
}

AdapterInfo::AdapterInfo(UINT ordinal) : adapterOrdinal(ordinal)
{
    // Zeroed so that Description reads as an empty text until an identifier is filled in.
    std::memset(&adapterIdentifier, 0, sizeof adapterIdentifier);
}

AdapterInfo::~AdapterInfo()
{
    for (DeviceInfo* device : deviceInfos) {
        delete device;
    }
}
