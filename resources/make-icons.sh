#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the icon, velanto.svg, into the PNG sizes the desktop uses, the raw pixels of the
# window icon, and
# into velanto.ico with its three classic images: 32x32 in two colours, 32x32 in sixteen
# colours and 16x16 in sixteen colours. Needs rsvg-convert (librsvg2-bin) and ImageMagick's
# convert; run it again after any change to the picture.
set -eu
cd "$(dirname "$0")"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Drawn once, large, then scaled down, so every size comes from the same picture. librsvg
# draws it, as the desktop draws the scalable icon; ImageMagick's own SVG reader would
# leave noise in the flat colours.
rsvg-convert -w 1024 -h 1024 -o "$tmp/large.png" velanto.svg
convert -background none "$tmp/large.png" -resize 256x256 "png32:$tmp/master.png"
for size in 16 32 48 64 128 256; do
    # The small sizes are sharpened a little, or the outlines blur into the wood.
    sharpen=
    [ "$size" -le 48 ] && sharpen="-unsharp 0x0.6+1.0"
    # shellcheck disable=SC2086
    convert "$tmp/master.png" -resize "${size}x${size}" $sharpen -strip "png32:velanto-$size.png"
done

# The window icon as the program hands it to the window system: each size a desktop shows
# a window's own icon at, as raw 8-bit RGBA pixels, so nothing is decoded at start-up.
# The larger sizes of launchers and docks come from the installed icon theme.
for size in 16 32 48 64 128; do
    convert "velanto-$size.png" -depth 8 "RGBA:velanto-$size.rgba"
done

# The images must be reduced in the same command that writes the icon, or they reach it
# as full colour. ImageMagick counts transparency as a colour, so the two-colour image
# keeps a white ground: black and white only. The sixteen-colour images are cut out
# along the picture's edge (one of their sixteen entries is the transparent one).
convert \
    \( velanto-32.png -background white -alpha remove -colorspace gray -threshold 60% \
       -colorspace sRGB -dither None -colors 2 \) \
    \( velanto-32.png -channel A -threshold 50% +channel -dither None -colors 16 \) \
    \( velanto-16.png -channel A -threshold 50% +channel -dither None -colors 16 \) \
    velanto.ico
