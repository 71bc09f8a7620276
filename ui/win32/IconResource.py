#!/usr/bin/env python3
"""Writes the program icon, as resources and as an icon file, from the drawn XPM images and the
scalable drawing:

    IconResource.py --xpm32 IMAGE32.xpm --xpm16 IMAGE16.xpm --drawing DRAWING.svg
                    --rsvg-convert RSVG_CONVERT --rc ProgramIcon.rc [--ico Foldwright.ico]

Icon group 1 holds, first, image 30001 (32 x 32) and image 30002 (16 x 16), each 4 bits per pixel
in the standard 16-colour palette with a transparency mask, as the program was first drawn; then
the images that today's screens pick: 16, 24, 32 and 48 pixels with 32-bit colour and alpha
(30003 to 30006), and 256 pixels as a PNG image (30007), all rendered from the scalable drawing
that the Linux icons come from. Windows takes from the group the image that fits the size and the
colour depth it needs, so a 16-colour display still gets the drawn images.

The resource script gives the images as raw data of the numeric resource types 3 (an icon image)
and 14 (an icon group), so that the ids are ours; the icon file holds the same images in the same
order. A colour outside the palette stops the build. The same inputs give the same bytes: the PNG
image is written here, with nothing in it but its pixels.
"""

import argparse
import re
import struct
import subprocess
import sys
import zlib

# The standard 16-colour palette in its usual order.
PALETTE = ["000000", "800000", "008000", "808000", "000080", "800080", "008080", "C0C0C0",
           "808080", "FF0000", "00FF00", "FFFF00", "0000FF", "FF00FF", "00FFFF", "FFFFFF"]
TRANSPARENT = None
# The sizes rendered from the drawing with 32-bit colour; the last is stored as PNG, as Windows
# Vista and later read an image of 256 pixels.
RENDERED_SIZES = [16, 24, 32, 48, 256]
PNG_SIZE = 256
FIRST_RENDERED_ID = 30003
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def fail(message):
    sys.exit(f"IconResource.py: {message}")


def read_xpm(path, size):
    """The image's palette indices, row by row from the top; TRANSPARENT where it is clear."""
    with open(path, encoding="ascii") as file:
        strings = re.findall(r'^"([^"]*)"', file.read(), re.MULTILINE)
    header = re.match(r"(\d+) (\d+) (\d+) 1\b", strings[0]) if strings else None
    if not header:
        fail(f"{path}: not an XPM image of one character per pixel")
    width, height, colours = (int(n) for n in header.groups())
    if (width, height) != (size, size):
        fail(f"{path}: {width} x {height}, not {size} x {size}")
    index = {}
    for entry in strings[1:1 + colours]:
        key, definition = entry[0], entry[1:]
        colour = re.search(r"c +#([0-9A-Fa-f]{6})\b", definition)
        if re.search(r"c +[Nn]one", definition):
            index[key] = TRANSPARENT
        elif colour and colour.group(1).upper() in PALETTE:
            index[key] = PALETTE.index(colour.group(1).upper())
        else:
            fail(f'{path}: "{entry}" is not a colour of the standard 16-colour palette')
    rows = strings[1 + colours:1 + colours + height]
    for number, row in enumerate(rows, 1):
        if len(row) != width:
            fail(f"{path}: row {number} is {len(row)} pixels wide, not {width}")
        if set(row) - index.keys():
            fail(f"{path}: row {number} uses an undefined colour")
    return [[index[key] for key in row] for row in rows]


def padded(row_bytes):
    return row_bytes + bytes(-len(row_bytes) % 4)


def mask_rows(transparent_rows):
    """The AND mask, rows from the bottom up: bit 1 where the pixel is transparent."""
    rows = b""
    for row in reversed(transparent_rows):
        bits = "".join("1" if clear else "0" for clear in row)
        bits += "0" * (-len(bits) % 8)
        rows += padded(bytes(int(bits[x:x + 8], 2) for x in range(0, len(bits), 8)))
    return rows


def bitmap_header(size, bits_per_pixel, image_bytes, colours):
    # Twice the height: the colour image and its mask.
    return struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits_per_pixel, 0, image_bytes,
                       0, 0, colours, 0)


def palette_image(pixels):
    """The bitmap header, the palette, the colour bits and the mask, rows from the bottom up,
    each padded to 32 bits. A transparent pixel has colour 0 and mask bit 1."""
    size = len(pixels)
    colour_rows = b""
    for row in reversed(pixels):
        nibbles = [0 if p is TRANSPARENT else p for p in row]
        colour_rows += padded(bytes(nibbles[x] << 4 | nibbles[x + 1] for x in range(0, size, 2)))
    bits = colour_rows + mask_rows([[p is TRANSPARENT for p in row] for row in pixels])
    palette = b"".join(bytes.fromhex(c)[::-1] + b"\0" for c in PALETTE)
    return bitmap_header(size, 4, len(bits), 16) + palette + bits


def unfiltered(data, width, channels, height):
    """The rows of a PNG image's pixels, undoing each row's filter."""
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, row = data[at], bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                nearest = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                              (abs(guess - corner), 2, corner))[2]
                row[i] = (row[i] + nearest) & 255
            elif kind != 0:
                fail(f"unknown PNG row filter {kind}")
        rows.append(bytes(row))
        previous = row
    return rows


def read_png(data, size):
    """The pixels of an 8-bit RGB or RGBA PNG image as rows of (red, green, blue, alpha)."""
    if not data.startswith(PNG_SIGNATURE):
        fail("the renderer wrote no PNG image")
    at, header, compressed = len(PNG_SIGNATURE), None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    if header is None:
        fail("a PNG image without a header")
    width, height, depth, colour_type, _, _, interlace = header
    if (width, height) != (size, size) or depth != 8 or colour_type not in (2, 6) or interlace:
        fail(f"the rendered image is not {size} x {size} 8-bit RGB(A), non-interlaced")
    channels = 4 if colour_type == 6 else 3
    rows = unfiltered(zlib.decompress(compressed), width, channels, height)
    return [[tuple(row[x:x + channels]) + ((255,) if channels == 3 else ())
             for x in range(0, len(row), channels)] for row in rows]


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_png(pixels):
    """The pixels as a PNG image holding nothing else: no time, no text, one compression."""
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in pixels)
    return (PNG_SIGNATURE + png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def alpha_image(pixels):
    """The bitmap header, the colour bits in blue, green, red and alpha, and the mask for the
    systems that ignore alpha, rows from the bottom up."""
    size = len(pixels)
    colour_rows = b"".join(bytes(channel for r, g, b, a in row for channel in (b, g, r, a))
                           for row in reversed(pixels))
    bits = colour_rows + mask_rows([[pixel[3] == 0 for pixel in row] for row in pixels])
    return bitmap_header(size, 32, len(bits), 0) + bits


def render(rsvg_convert, drawing, size):
    try:
        return subprocess.run([rsvg_convert, f"--width={size}", f"--height={size}", drawing],
                              check=True, capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        fail(f"could not render {drawing} at {size} pixels: {error}")


def rendered_image(rsvg_convert, drawing, size):
    pixels = read_png(render(rsvg_convert, drawing, size), size)
    return write_png(pixels) if size == PNG_SIZE else alpha_image(pixels)


# One image of the group: its resource id, size, colour count and bits per pixel, and its bytes.
def images(arguments):
    drawn = [(30001, 32, 16, 4, palette_image(read_xpm(arguments.xpm32, 32))),
             (30002, 16, 16, 4, palette_image(read_xpm(arguments.xpm16, 16)))]
    rendered = [(FIRST_RENDERED_ID + n, size, 0, 32,
                 rendered_image(arguments.rsvg_convert, arguments.drawing, size))
                for n, size in enumerate(RENDERED_SIZES)]
    return drawn + rendered


def directory_entry(size, colours, bits_per_pixel, image):
    # A size of 256 is written as 0.
    return struct.pack("<BBBBHHI", size % 256, size % 256, colours, 0, 1, bits_per_pixel,
                       len(image))


def raw_resource(resource_id, resource_type, data):
    """One resource of raw data, as little-endian 16-bit words."""
    data += bytes(len(data) % 2)
    words = [f"0x{word:x}" for (word,) in struct.iter_unpack("<H", data)]
    lines = [", ".join(words[i:i + 12]) for i in range(0, len(words), 12)]
    body = ",\n    ".join(lines)
    return f"{resource_id} {resource_type}\nBEGIN\n    {body}\nEND\n\n"


def resource_script(group):
    count = struct.pack("<HHH", 0, 1, len(group))
    rc = "// Made at build time from the drawn XPM images and the drawing; not to be edited.\n\n"
    directory = count
    for resource_id, size, colours, bits_per_pixel, image in group:
        rc += raw_resource(resource_id, 3, image)
        directory += directory_entry(size, colours, bits_per_pixel, image)
        directory += struct.pack("<H", resource_id)
    return rc + raw_resource(1, 14, directory)


def icon_file(group):
    ico = struct.pack("<HHH", 0, 1, len(group))
    offset = len(ico) + 16 * len(group)
    for _, size, colours, bits_per_pixel, image in group:
        ico += directory_entry(size, colours, bits_per_pixel, image) + struct.pack("<I", offset)
        offset += len(image)
    return ico + b"".join(image for *_, image in group)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for option in ("--xpm32", "--xpm16", "--drawing", "--rsvg-convert", "--rc"):
        parser.add_argument(option, required=True)
    parser.add_argument("--ico")
    arguments = parser.parse_args()
    group = images(arguments)
    with open(arguments.rc, "w", encoding="ascii", newline="\n") as file:
        file.write(resource_script(group))
    if arguments.ico:
        with open(arguments.ico, "wb") as file:
            file.write(icon_file(group))


if __name__ == "__main__":
    main()
