# Shared settings of the build and test scripts (sourced, not run).
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(realpath -m "${YELTO_BUILD:-$ROOT/build}")
# The Wine prefix (32-bit): WINEPREFIX when set, else one inside the build folder.
export WINEPREFIX=${WINEPREFIX:-$BUILD/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Gecko or Mono installer prompts in a fresh prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The locale Wine is given. Wine takes the user's language from it (C is
# English, United States, with the ANSI code page 1252) and its character set
# for file names: a locale the host lacks falls back to C with ASCII names.
# C.UTF-8 comes with the C library, so every host has it.
WINE_LOCALE=${YELTO_WINE_LOCALE:-C.UTF-8}

# Sets up, builds and starts the display; Wine and the display end with the
# calling script.
prepare_and_build() {
  local here="$ROOT/scripts"
  "$here/setup.sh"
  "$here/build.sh"
  "$here/xvfb.sh" start
  trap 'wineserver -k 2>/dev/null || true; "$ROOT/scripts/xvfb.sh" stop' EXIT
}
