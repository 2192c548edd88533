/* The distribution's stb_vorbis.h holds the whole Ogg Vorbis decoder; compiled once, here. */
#include <stb/stb_vorbis.h>
