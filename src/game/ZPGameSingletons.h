#pragma once

// Only for tests and benchmarks: forgets every manager of the game and the hooks between them,
// so the next game in the same process starts fresh. The global object and the font registry
// are left to their own resets.
void forgetGameSingletonsForTests();
