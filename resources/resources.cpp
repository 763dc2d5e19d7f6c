// Lookup of the program's resources by number.
#include "resources/resources_data.h"

// Each lookup compares the number with its kind's single resource and returns a static object, not
// to be freed, or null.
const MenuResource* FindMenuResource(int id) { return id == kMenuResource101.id ? &kMenuResource101 : nullptr; }

const DialogResource* FindDialogResource(int id) { return id == kDialogResource103.id ? &kDialogResource103 : nullptr; }

const IconResource* FindIconResource(int id) { return id == kIconResource102.id ? &kIconResource102 : nullptr; }
