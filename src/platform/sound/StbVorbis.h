#pragma once

// Debian's stb_vorbis, a Vorbis decoder in one header; StbVorbis.cpp compiles its code once and
// every other user sees its declarations. Whole files are decoded from memory, as floats.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#ifndef ZP_STB_VORBIS_CODE
#define STB_VORBIS_HEADER_ONLY
#endif
#include <stb_vorbis.h>
