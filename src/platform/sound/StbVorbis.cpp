// The decoder's code, compiled here alone.
#define ZP_STB_VORBIS_CODE
#include "platform/sound/StbVorbis.h"
