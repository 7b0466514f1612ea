#!/usr/bin/env bash
# Draws the picture of the installer's welcome and finish pages (and the uninstaller's) from the
# shield mark, on the client's navy: wizard-picture.png at 164x314, the size NSIS's Modern UI gives
# it at 100 %, and wizard-picture@2x.png at 328x628 for 200 %. Both are committed; run this again
# when the mark changes (needs librsvg2-bin).
#
#   make_wizard_picture.sh [OUT_DIR]    (default: this folder)
set -euo pipefail
here=$(dirname "$(realpath "$0")")
out=${1:-$here}
mark=$(sed -e '/^<?xml/d' -e '/^<!--/,/-->$/d' "$here/../assets/veltrano-mark.svg")
# The mark's own <svg> placed as a nested viewport: 104 px wide, centred, in the upper half.
mark=${mark/width=\"128\" height=\"128\"/x=\"30\" y=\"64\" width=\"104\" height=\"104\"}
picture=$(mktemp -t veltrano-wizard-picture.XXXXXX.svg)
trap 'rm -f "$picture"' EXIT
cat >"$picture" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="164" height="314" viewBox="0 0 164 314">
  <defs>
    <linearGradient id="ground" x1="0" y1="0" x2="0.35" y2="1">
      <stop offset="0" stop-color="#12233B"/>
      <stop offset="0.55" stop-color="#0B1628"/>
      <stop offset="1" stop-color="#070E1B"/>
    </linearGradient>
    <radialGradient id="glow" cx="82" cy="116" r="84" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#46DBFF" stop-opacity="0.30"/>
      <stop offset="0.5" stop-color="#1D75E7" stop-opacity="0.10"/>
      <stop offset="1" stop-color="#1D75E7" stop-opacity="0"/>
    </radialGradient>
    <linearGradient id="rule" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#46DBFF" stop-opacity="0"/>
      <stop offset="0.5" stop-color="#46DBFF" stop-opacity="0.7"/>
      <stop offset="1" stop-color="#46DBFF" stop-opacity="0"/>
    </linearGradient>
  </defs>
  <rect width="164" height="314" fill="url(#ground)"/>
  <circle cx="82" cy="116" r="84" fill="url(#glow)"/>
  $mark
  <rect x="32" y="206" width="100" height="1.5" fill="url(#rule)"/>
  <path d="M0 314 L164 250 L164 314 Z" fill="#101C30" fill-opacity="0.7"/>
  <path d="M0 314 L164 272 L164 314 Z" fill="#070E1B" fill-opacity="0.8"/>
</svg>
SVG
rsvg-convert -w 164 -h 314 -o "$out/wizard-picture.png" "$picture"
rsvg-convert -w 328 -h 628 -o "$out/wizard-picture@2x.png" "$picture"
