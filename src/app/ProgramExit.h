#pragma once

#include "platform/app/Runtime.h"

// Ends the program once its saves are on disk and what it printed is out, without taking down
// the game, the display tree, the rasterised art and the decoded sounds one object at a time:
// the system takes the whole process back at once. Built with the address sanitizer, it returns
// the exit code instead, so that the whole teardown runs and the leak checker sees it.
int leaveProgram(platform::Runtime& runtime, int exitCode);
