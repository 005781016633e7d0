#include "app/ProgramExit.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#define ZP_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZP_LEAK_CHECKED 1
#endif
#endif

int leaveProgram(platform::Runtime& runtime, int exitCode) {
    // Only the newest snapshot of each store is still queued; it is written before the end.
    runtime.stores().drain();
#ifdef ZP_LEAK_CHECKED
    return exitCode;
#else
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(exitCode);
#endif
}
