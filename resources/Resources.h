// The program's own resources: MENU 101, ICON 102 and DIALOG 103, one definition a file,
// and the table of them that the program registers with RegisterProgramResources at
// start-up.
#pragma once

#include "platform/win32.h"

extern const MenuResource kMenuResource101;
extern const DialogResource kDialogResource103;
extern const IconResource kIconResource102;

extern const ResourceTable kProgramResources;
