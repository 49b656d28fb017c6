// The watcher of item reads (item_reads.h): null in the engine, set by a
// tool that asks what the load and the compile read.
#include "image/item_reads.h"

ItemReadWatcher ItemReadWatch;
