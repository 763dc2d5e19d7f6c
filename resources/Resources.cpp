// The table of the program's resources.
#include "resources/Resources.h"

#include <iterator>

namespace {

// Gathers the resources' addresses in one array for each kind; kProgramResources takes the lengths
// from std::size, so added entries are counted automatically.
const MenuResource* const kMenus[] = {&kMenuResource101};
const DialogResource* const kDialogs[] = {&kDialogResource103};
const IconResource* const kIcons[] = {&kIconResource102};

} // namespace

const ResourceTable kProgramResources = {
    kMenus, std::size(kMenus), kDialogs, std::size(kDialogs), kIcons, std::size(kIcons),
};
