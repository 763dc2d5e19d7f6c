// The registered resource table and the lookups by id behind LoadMenuA, LoadIconA and
// DialogBoxParamA.
#include "platform/win32/resources.h"

namespace {

const ResourceTable* registered = nullptr;

// Linear search in table order, so the first of two resources with the same id wins. A count of
// zero returns null without reading the array.
template <typename Resource>
const Resource* FindById(const Resource* const* resources, size_t count, int id)
{
    for (size_t i = 0; i < count; ++i) {
        if (resources[i]->id == id) {
            return resources[i];
        }
    }
    return nullptr;
}

} // namespace

// Stores the pointer alone, without reading or copying the table. Later lookups use the new table
// at once, while pointers returned earlier still lead into the old one.
void RegisterProgramResources(const ResourceTable* table) { registered = table; }

const MenuResource* FindMenuResource(int id)
{
    const ResourceTable* table = registered;
    return table ? FindById(table->menus, table->menuCount, id) : nullptr;
}

const DialogResource* FindDialogResource(int id)
{
    const ResourceTable* table = registered;
    return table ? FindById(table->dialogs, table->dialogCount, id) : nullptr;
}

const IconResource* FindIconResource(int id)
{
    const ResourceTable* table = registered;
    return table ? FindById(table->icons, table->iconCount, id) : nullptr;
}
