// The one argument of a generator run as `program FOLDER`: the folder its files go to.
#pragma once

#include <string>

// Sets *folder from argv and makes the folder if it is missing. Returns 0 on success, else
// the exit status to stop with after the message on stderr: 2 for a wrong argument count,
// 1 when the folder cannot be made.
int OutputFolderArgument(int argc, char** argv, std::string* folder);
