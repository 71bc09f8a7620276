#!/usr/bin/env python3
"""Writes the program icon from the drawn XPM images, as resources and as an icon file:

    IconResource.py IMAGE32.xpm IMAGE16.xpm ProgramIcon.rc [Foldwright.ico]

Icon group 1 holds image 30001 (32 x 32) and image 30002 (16 x 16), each 4 bits per pixel in the
standard 16-colour palette with a transparency mask. The resource script gives them as raw data
of the numeric resource types 3 (an icon image) and 14 (an icon group), so that the ids are
ours; the icon file holds the same two images. A colour outside the palette stops the build.
"""

import re
import struct
import sys

# The standard 16-colour palette in its usual order.
PALETTE = ["000000", "800000", "008000", "808000", "000080", "800080", "008080", "C0C0C0",
           "808080", "FF0000", "00FF00", "FFFF00", "0000FF", "FF00FF", "00FFFF", "FFFFFF"]
TRANSPARENT = None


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


def icon_image(pixels):
    """The bitmap header (twice the height, for the image and its mask), the palette, the
    colour bits and the mask, rows from the bottom up, each padded to 32 bits. A transparent
    pixel has colour 0 and mask bit 1."""
    size = len(pixels)
    colour_rows, mask_rows = b"", b""
    for row in reversed(pixels):
        nibbles = [0 if p is TRANSPARENT else p for p in row]
        colour_rows += padded(bytes(nibbles[x] << 4 | nibbles[x + 1] for x in range(0, size, 2)))
        bits = [1 if p is TRANSPARENT else 0 for p in row]
        mask_rows += padded(bytes(int("".join(map(str, bits[x:x + 8])), 2)
                                  for x in range(0, size, 8)))
    bits = colour_rows + mask_rows
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(bits), 0, 0, 16, 0)
    palette = b"".join(bytes.fromhex(c)[::-1] + b"\0" for c in PALETTE)
    return header + palette + bits


def directory_entry(size, image):
    return struct.pack("<BBBBHHI", size, size, 16, 0, 1, 4, len(image))


def raw_resource(resource_id, resource_type, data):
    """One resource of raw data, as little-endian 16-bit words."""
    data += bytes(len(data) % 2)
    words = [f"0x{word:x}" for (word,) in struct.iter_unpack("<H", data)]
    lines = [", ".join(words[i:i + 12]) for i in range(0, len(words), 12)]
    body = ",\n    ".join(lines)
    return f"{resource_id} {resource_type}\nBEGIN\n    {body}\nEND\n\n"


def main(image32, image16, rc_path, ico_path=None):
    images = [(30001, 32, icon_image(read_xpm(image32, 32))),
              (30002, 16, icon_image(read_xpm(image16, 16)))]
    count = struct.pack("<HHH", 0, 1, len(images))
    rc = "// Made at build time from the drawn XPM images; not to be edited.\n\n"
    group = count
    for resource_id, size, image in images:
        rc += raw_resource(resource_id, 3, image)
        group += directory_entry(size, image) + struct.pack("<H", resource_id)
    rc += raw_resource(1, 14, group)
    with open(rc_path, "w", encoding="ascii", newline="\n") as file:
        file.write(rc)
    if ico_path:
        offset = len(count) + 16 * len(images)
        ico = count
        for _, size, image in images:
            ico += directory_entry(size, image) + struct.pack("<I", offset)
            offset += len(image)
        ico += b"".join(image for _, _, image in images)
        with open(ico_path, "wb") as file:
            file.write(ico)


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    main(*sys.argv[1:])
