# shellcheck shell=bash
# Sourced by the scripts that make Wine prefixes (wine-run.sh, run.sh, the installer and desktop
# benchmarks' own prefixes). The programs ask for "Segoe UI", which a Linux machine does not have; Wine
# would then draw with its fallback (DejaVu Sans), about 15 % wider, and labels wrap or clip in control
# rectangles sized for Segoe UI. Liberation Sans (Debian package fonts-liberation2) is the free font
# closest to Segoe UI in advance widths: at 16 pixels "View / dataset" is 100 pixels wide in it, 114 in
# DejaVu Sans, 103 in DejaVu Sans Condensed and 106 in Noto Sans.
#   map_ui_font WINE-COMMAND...   records the replacement in the prefix's registry, once per prefix
#                                 (WINEPREFIX must be set; a marker file beside its registry says it is done)
map_ui_font() {
  [ -f "$WINEPREFIX/.skyrill-fonts" ] && return 0
  "$@" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Segoe UI' /t REG_SZ /d 'Liberation Sans' /f \
    >/dev/null 2>&1 && touch "$WINEPREFIX/.skyrill-fonts"
}
