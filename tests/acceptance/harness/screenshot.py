"""A picture of the virtual screen as PNG, from the frame buffer file Xvfb keeps (-fbdir).

The file is an XWD image: a header of 25 big-endian 32-bit fields, the window name, the colour
map, then the pixels. Xvfb at depth 24 stores 32 bits a pixel, blue first.
"""
import struct
import zlib

XWD_COLOR_SIZE = 12


def read_xwd(path):
    data = pathlib_read(path)
    fields = struct.unpack(">25I", data[:100])
    header_size, bits_per_pixel, bytes_per_line = fields[0], fields[11], fields[12]
    width, height, byte_order, colors = fields[4], fields[5], fields[7], fields[19]
    if bits_per_pixel != 32:
        raise ValueError(f"unexpected {bits_per_pixel} bits a pixel")
    offset = header_size + colors * XWD_COLOR_SIZE
    rows = []
    for y in range(height):
        row = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * 4]
        if byte_order == 0:  # least significant byte first: B G R X
            rgb = bytearray(width * 3)
            rgb[0::3] = row[2::4]
            rgb[1::3] = row[1::4]
            rgb[2::3] = row[0::4]
        else:  # X R G B
            rgb = bytearray(width * 3)
            rgb[0::3] = row[1::4]
            rgb[1::3] = row[2::4]
            rgb[2::3] = row[3::4]
        rows.append(bytes(rgb))
    return width, height, rows


def pathlib_read(path):
    with open(path, "rb") as file:
        return file.read()


def save_png(xwd_path, png_path):
    width, height, rows = read_xwd(xwd_path)
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(png_path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
