// The host tools hold no media lists: the compile check (program_compile.cpp)
// puts its counting calls here for each compile it runs.
#include "image/media_lists.h"

MediaListCalls MediaSys;
