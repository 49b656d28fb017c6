// The virtual clock shared by the window tests.
#include "window_fixture.h"

VirtualClock Clock;
