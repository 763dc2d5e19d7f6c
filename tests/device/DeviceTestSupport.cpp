// Hook recording and the text form of a survey.
#include "tests/device/DeviceTestSupport.h"

#include "device/FormatNames.h"
#include "platform/win32.h"

namespace corvane::testing {
namespace {

// Turns device surveys, settings and validation calls into short, stable text that tests can
// compare as strings. The recording initializer writes each validation call to one shared list, in
// call order, before it asks an optional predicate for the verdict. The same name helpers serve
// that list, the settings line and the survey dump, so a format or device type reads alike in all
// of them. Small builders supply scripted adapters and devices, and a reader turns a dialog's
// combo box into one line.
std::string WithoutPrefix(const char* name, const char* prefix)
{
    const std::string text = name;
    const std::string start = prefix;
    return text.compare(0, start.size(), start) == 0 ? text.substr(start.size()) : text;
}

// An empty predicate accepts everything. It has to be tested first, since calling an empty
// std::function throws.
template <typename T>
bool Accepts(const std::function<bool(T)>& predicate, T value)
{
    return !predicate || predicate(value);
}

} // namespace

// A name such as D3DFMT_X8R8G8B8 comes out as X8R8G8B8; a name without the prefix is kept whole.
std::string FormatText(D3DFORMAT format) { return WithoutPrefix(FormatName(format), "D3DFMT_"); }

std::string DeviceTypeText(D3DDEVTYPE type) { return WithoutPrefix(DeviceTypeName(type), "D3DDEVTYPE_"); }

std::string MultiSampleText(D3DMULTISAMPLE_TYPE type)
{
    return WithoutPrefix(MultiSampleTypeName(type), "D3DMULTISAMPLE_");
}

std::string IntervalText(UINT interval) { return WithoutPrefix(PresentIntervalName(interval), "D3DPRESENT_INTERVAL_"); }

// An 800 by 600 mode at 60 Hz in X8R8G8B8 reads "800x600@60 X8R8G8B8".
std::string ModeText(const D3DDISPLAYMODE& mode)
{
    return std::to_string(mode.Width) + "x" + std::to_string(mode.Height) + "@" + std::to_string(mode.RefreshRate) +
           " " + FormatText(mode.Format);
}

// The call is recorded before the verdict, so rejected modes appear in the list too. The other
// Validate methods keep the same order.
bool RecordingInitializer::ValidateDisplayMode(const D3DDISPLAYMODE& mode)
{
    calls.push_back("mode " + ModeText(mode));
    return !acceptMode || acceptMode(mode);
}

bool RecordingInitializer::ValidateDeviceCaps(D3DDEVTYPE deviceType, const D3DCAPS9& caps)
{
    // The light count goes into the record only; the verdict depends on the device type alone.
    calls.push_back("caps " + DeviceTypeText(deviceType) + " lights=" + std::to_string(caps.MaxActiveLights));
    return Accepts(acceptDevice, deviceType);
}

bool RecordingInitializer::ValidateFormatCombination(D3DFORMAT backBufferFormat, bool windowed)
{
    calls.push_back("combination " + FormatText(backBufferFormat) + (windowed ? " windowed" : " fullscreen"));
    // Accepts passes a single value, so this two-argument predicate repeats the empty check
    // itself.
    return !acceptCombination || acceptCombination(backBufferFormat, windowed);
}

bool RecordingInitializer::ValidateDepthStencilFormat(D3DFORMAT format)
{
    calls.push_back("depth " + FormatText(format));
    return Accepts(acceptDepth, format);
}

bool RecordingInitializer::ValidateMultiSampleType(D3DMULTISAMPLE_TYPE type)
{
    calls.push_back("multisample " + MultiSampleText(type));
    return Accepts(acceptMultiSample, type);
}

bool RecordingInitializer::ValidateVertexProcessingType(VERTEXPROCESSING_TYPE type)
{
    calls.push_back(std::string("vertex ") + VertexProcessingTypeName(type));
    return Accepts(acceptVertexProcessing, type);
}

bool RecordingInitializer::ValidatePresentInterval(UINT presentInterval)
{
    calls.push_back("interval " + IntervalText(presentInterval));
    return Accepts(acceptInterval, presentInterval);
}

// Puts a whole settings block on one line. The display mode's format appears twice, before the
// slash as the adapter format and again at the end of the mode text.
std::string SettingsText(const ModeSettings& block)
{
    return "adapter " + std::to_string(block.adapterOrdinal) + " " + DeviceTypeText(block.deviceType) + " " +
           FormatText(block.displayMode.Format) + "/" + FormatText(block.backBufferFormat) + " mode " +
           ModeText(block.displayMode) + " ds " + FormatText(block.depthStencilFormat) + " ms " +
           MultiSampleText(block.multiSampleType) + " q" + std::to_string(block.multiSampleQuality) + " vp " +
           VertexProcessingTypeName(block.vertexProcessingType) + " pi " + IntervalText(block.presentInterval);
}

// Writes the survey as an indented tree: adapters at the margin, device types one space in, and
// format combinations two spaces in, one per line. Order follows the survey's own lists, so a
// change of order changes the text.
std::string DescribeSurvey(const DeviceInitializer& initializer)
{
    std::string text;
    for (const AdapterInfo* adapter : initializer.GetAdapterInfos()) {
        text += "adapter " + std::to_string(adapter->adapterOrdinal) + " \"" + adapter->adapterIdentifier.Description +
                "\" modes";
        // Starts as a space and becomes a comma after the first mode, giving "modes A, B" with no
        // trailing comma.
        const char* separator = " ";
        for (const D3DDISPLAYMODE& mode : adapter->displayModes) {
            text += separator + ModeText(mode);
            separator = ", ";
        }
        text += "\n";
        for (const DeviceInfo* device : adapter->deviceInfos) {
            text += " " + DeviceTypeText(device->deviceType) + "\n";
            for (const FormatCombination* combination : device->formatCombinations) {
                text += "  " + FormatText(combination->adapterFormat) + "/" +
                        FormatText(combination->backBufferFormat) +
                        (combination->windowed ? " windowed" : " fullscreen") + " ds";
                for (D3DFORMAT format : combination->depthStencilFormats) {
                    text += " " + FormatText(format);
                }
                text += " ms";
                for (size_t i = 0; i < combination->multiSampleTypes.size(); ++i) {
                    text += " " + MultiSampleText(combination->multiSampleTypes[i]) + ":" +
                            (i < combination->multiSampleQualities.size()
                                 ? std::to_string(combination->multiSampleQualities[i])
                                 : std::string("?"));
                }
                text += " vp";
                for (VERTEXPROCESSING_TYPE type : combination->vertexProcessingTypes) {
                    text += std::string(" ") + VertexProcessingTypeName(type);
                }
                text += " pi";
                for (UINT interval : combination->presentIntervals) {
                    text += " " + IntervalText(interval);
                }
                text += "\n";
            }
        }
    }
    return text;
}

D3DDISPLAYMODE Mode(UINT width, UINT height, UINT refreshRate, D3DFORMAT format)
{
    return {width, height, refreshRate, format};
}

// One adapter with a single mode, whose format comes from Mode's default argument. No device types
// are added here.
ScriptedAdapter SmallAdapter()
{
    ScriptedAdapter adapter;
    adapter.description = "Adapter A";
    adapter.modes = {Mode(800, 600, 60)};
    return adapter;
}

// Takes the combinations by value and moves them into the result, so a caller passing a temporary
// pays for no copy.
ScriptedDeviceType DeviceWith(D3DDEVTYPE type, std::vector<ScriptedCombination> combinations)
{
    ScriptedDeviceType device;
    device.type = type;
    device.combinations = std::move(combinations);
    return device;
}

// Joins the entries with " | ", stars the selected one and puts "(off) " in front when the control
// is disabled. Two sizes with the second selected read "640 x 480 | *800 x 600".
std::string ListText(HWND dialog, int id)
{
    const HWND combo = GetDlgItem(dialog, id);
    std::string text = IsWindowEnabled(combo) ? "" : "(off) ";
    const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
    // With nothing selected this is CB_ERR, which is -1 and matches no index, so no entry gets a
    // star.
    const LRESULT selection = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        // CB_GETLBTEXT takes no buffer size, so an entry must fit in 255 characters plus the
        // terminator.
        char entry[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry));
        text += std::string(index > 0 ? " | " : "") + (index == selection ? "*" : "") + entry;
    }
    return text;
}

} // namespace corvane::testing
