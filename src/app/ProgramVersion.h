#pragma once

// The program's version: the CMake project's, which a release raises and the build stamps in,
// so that a build from a source archive without git history still knows it.
inline constexpr const char* kProgramVersion = ZP_APP_VERSION;
