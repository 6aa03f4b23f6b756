# Sourced by the Windows tests: Wine quiet, in the prefix windows.sh made
# (WINEPREFIX from the environment), the Windows programs' DLLs found beside them.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
: "${WINE:=/usr/lib/wine/wine64}"
: "${WINEPREFIX:?the tests run in the Wine prefix windows.sh makes (WINEPREFIX)}"
export WINEPREFIX WINE
