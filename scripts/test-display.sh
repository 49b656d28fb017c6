#!/usr/bin/env bash
# test-display.sh COMMAND [ARGS]: runs a test command on the private Xvfb
# display of the build (scripts/xvfb.sh) while one runs, whatever DISPLAY
# says: the tests send real input to the window in front and read the screen
# back, which must not happen on a user's desktop. Without one DISPLAY stays.
source "$(dirname "$0")/common.sh"
if [ -f "$BUILD/xvfb.state" ]; then
  export DISPLAY=:$(cut -d' ' -f1 "$BUILD/xvfb.state")
fi
exec "$@"
