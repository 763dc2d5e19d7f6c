// The survey when memory runs out: every allocation in turn fails once, and each time the
// survey ends with E_OUTOFMEMORY, keeps only complete records and leaks nothing (the leak
// check of the test run sees the rest). Its own program, as it replaces operator new.
#include "tests/device/DeviceTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

// Allocations left before one fails; negative: none fails.
long g_allocationsLeft = -1;

// The countdown fails exactly one allocation. Starting from 2, the first two calls succeed and
// leave 0, and the third throws and leaves -1, after which allocations succeed again, so cleanup
// and error reporting can still allocate.
void* Allocate(std::size_t size)
{
    if (g_allocationsLeft >= 0 && g_allocationsLeft-- == 0) {
        throw std::bad_alloc();
    }
    // malloc may return null for size 0, which would look like exhausted memory, so at least one
    // byte is requested.
    if (void* block = std::malloc(size != 0 ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms share the same countdown but report the failure as null, since an exception
// must not leave a noexcept function.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Blocks come from malloc, so every form of delete, sized ones included, has to end in free.
// Replace the whole set together or not at all.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace corvane::testing {
namespace {

// Two adapters with two device types each let a failure fall after finished records as well as
// before the first one.
std::vector<ScriptedAdapter> TwoAdapters()
{
    ScriptedAdapter adapter = SmallAdapter();
    adapter.modes = {Mode(640, 480, 60), Mode(800, 600, 60), Mode(640, 480, 60, D3DFMT_R5G6B5)};
    ScriptedDeviceType hal = DeviceWith(D3DDEVTYPE_HAL, {{D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, false},
                                                         {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, true},
                                                         {D3DFMT_R5G6B5, D3DFMT_R5G6B5, false}});
    hal.depthFormats = {D3DFMT_D16, D3DFMT_D24S8};
    hal.multiSamples = {{D3DMULTISAMPLE_NONE, 1}, {D3DMULTISAMPLE_4_SAMPLES, 2}};
    // The copy is taken after the depth and multisample lists are set, so REF offers the same as
    // HAL.
    ScriptedDeviceType ref = hal;
    ref.type = D3DDEVTYPE_REF;
    adapter.deviceTypes = {hal, ref};
    return {adapter, adapter};
}

// Checks that no record was left half filled at any level. A survey without adapters passes,
// because the failure may come before the first record is kept.
bool Complete(const DeviceInitializer& initializer)
{
    for (const AdapterInfo* adapter : initializer.GetAdapterInfos()) {
        if (adapter->displayModes.empty() || adapter->deviceInfos.empty()) {
            return false;
        }
        for (const DeviceInfo* device : adapter->deviceInfos) {
            if (device->formatCombinations.empty()) {
                return false;
            }
            for (const FormatCombination* c : device->formatCombinations) {
                if (c->depthStencilFormats.empty() || c->multiSampleTypes.empty() ||
                    c->multiSampleQualities.size() != c->multiSampleTypes.size() || c->vertexProcessingTypes.empty() ||
                    c->presentIntervals.empty()) {
                    return false;
                }
            }
        }
    }
    return true;
}

TEST(EnumerationAllocationTest, EachFailedAllocationEndsTheSurveyWithOutOfMemory)
{
    ScriptedDirect3D direct3D(TwoAdapters());
    std::string full;
    {
        DeviceInitializer initializer;
        ASSERT_EQ(initializer.Enumerate(&direct3D), S_OK);
        full = DescribeSurvey(initializer);
    }
    int failures = 0;
    // The loop needs no upper bound. If the survey made 40 allocations, starts 0 to 39 would each
    // hit the failure, while 40 would end at 0, not below, and stop the loop.
    for (long failing = 0;; ++failing) {
        DeviceInitializer initializer;
        g_allocationsLeft = failing;
        const HRESULT result = initializer.Enumerate(&direct3D);
        const bool failed = g_allocationsLeft < 0;
        // Disarm before anything else: DescribeSurvey and the test macros allocate too and would
        // otherwise use up the count.
        g_allocationsLeft = -1;
        if (!failed) {
            EXPECT_EQ(result, S_OK);
            EXPECT_EQ(DescribeSurvey(initializer), full);
            break;
        }
        ++failures;
        EXPECT_EQ(result, E_OUTOFMEMORY) << "allocation " << failing;
        EXPECT_TRUE(Complete(initializer)) << "allocation " << failing;
        // Records are kept in survey order, so a shortened survey must read as the beginning of
        // the full one. An empty text passes too.
        EXPECT_EQ(full.compare(0, DescribeSurvey(initializer).size(), DescribeSurvey(initializer)), 0)
            << "allocation " << failing;
    }
    // Guards against a countdown that the survey does not reach, where the loop would end at once
    // and prove nothing.
    EXPECT_GT(failures, 20);
    EXPECT_EQ(direct3D.references, 1u);
}

} // namespace
} // namespace corvane::testing
