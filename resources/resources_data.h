// The resources of the program, one definition a file, found by FindMenuResource,
// FindDialogResource and FindIconResource.
#pragma once

#include "platform/win32/resources.h"

extern const MenuResource kMenuResource101;
extern const DialogResource kDialogResource103;
extern const IconResource kIconResource102;
