#!/usr/bin/env python3
"""Writes a small seed of every picture format and variant the picture decoder takes.

Run from the repository root: python3 fuzz/make_picture_seeds.py
It rewrites these seeds in the corpora of both fuzz_picture and fuzz_number_font (fuzz/corpus/picture and
fuzz/corpus/number_font), byte for byte the same on every run, and leaves the other seeds there alone.
"""
import math
import os
import random
import struct
import zlib

FOLDERS = ("fuzz/corpus/picture", "fuzz/corpus/number_font")
ALPHAS = (0, 128, 200, 255)


class Picture:
    """Pixels as (r, g, b, a) from the top row down; a palette picture also keeps its palette and indices."""

    def __init__(self, w, h, pixels, palette=None, indices=None):
        self.w, self.h, self.pixels, self.palette, self.indices = w, h, pixels, palette, indices

    def rows(self, values=None, bottom_up=False):
        values = self.pixels if values is None else values
        rows = [values[y * self.w:(y + 1) * self.w] for y in range(self.h)]
        return rows[::-1] if bottom_up else rows


def picture(w, h, seed, colours=0, grey=False, alpha=False):
    """A flat band, a band of short runs that carry over the row ends, a band of noise in which no pixel
    repeats its left neighbour, and a flat band again: run-length codings get runs and literals both.
    With colours, every pixel is one of that many."""
    rng = random.Random(seed)

    def colour():
        r, g, b = (rng.randrange(256) for _ in range(3))
        if grey:
            g = b = r
        return (r, g, b, rng.choice(ALPHAS) if alpha else 255)

    palette = [colour() for _ in range(colours)] if colours else None

    def other(previous):
        while True:
            value = rng.randrange(colours) if colours else colour()
            if value != previous:
                return value

    ends = (h * 3 // 10 * w, h // 2 * w, h * 4 // 5 * w, h * w)
    last = other(None)
    values = [last] * ends[0]
    while len(values) < ends[1]:
        last = other(last)
        values += [last] * rng.randint(1, 9)
    del values[ends[1]:]
    while len(values) < ends[2]:
        last = other(last)
        values.append(last)
    values += [other(last)] * (ends[3] - ends[2])
    if palette is None:
        return Picture(w, h, values)
    return Picture(w, h, [palette[i] for i in values], palette, values)


def tinted(pic):
    """A grey picture under a gentle colour gradient. JPEG keeps brightness at full resolution and colour at
    half, so it brings this back within a few levels."""
    def clamp(v):
        return min(max(v, 0), 255)

    return Picture(pic.w, pic.h, [(clamp(r + 2 * (i % pic.w) - 40), g, clamp(b + 2 * (i // pic.w) - 30), a)
                                  for i, (r, g, b, a) in enumerate(pic.pixels)])


def ceil_div(a, b):
    return -(-a // b)


def run_length(units, at, most):
    n = 1
    while at + n < len(units) and n < most and units[at + n] == units[at]:
        n += 1
    return n


def literal_end(units, at, most, shortest_run=2):
    """Where a literal stretch from at ends: before the next run of shortest_run equal units, or after most."""
    end = at + 1
    while end < len(units) and end - at < most and run_length(units, end, shortest_run) < shortest_run:
        end += 1
    return end


# BMP

def bmp(pic, top_down=False):
    """BI_RGB: 24 bits, or 8 bits through the picture's palette. Rows padded to four bytes."""
    if pic.palette:
        rows = [bytes(row) for row in pic.rows(pic.indices, not top_down)]
        table, bits = b"".join(bytes((b, g, r, 0)) for r, g, b, _ in pic.palette), 8
    else:
        rows = [b"".join(bytes((b, g, r)) for r, g, b, _ in row) for row in pic.rows(bottom_up=not top_down)]
        table, bits = b"", 24
    stride = (len(rows[0]) + 3) & ~3
    data = b"".join(row.ljust(stride, b"\0") for row in rows)
    offset = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, pic.w, -pic.h if top_down else pic.h, 1, bits, 0, len(data), 2835, 2835,
                       len(pic.palette or ()), 0)
    return struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset) + info + table + data


# TGA

def run_packets(units, longest_run, run_count):
    """Runs of up to longest_run units, each a count run_count(run) and its unit, between literal stretches
    of up to 128 units, each a count of one less than their length and the units."""
    out, at = bytearray(), 0
    while at < len(units):
        run = run_length(units, at, longest_run)
        if run > 1:
            out += run_count(run) + units[at]
            at += run
        else:
            end = literal_end(units, at, 128)
            out += bytes((end - at - 1,)) + b"".join(units[at:end])
            at = end
    return bytes(out)


def tga_packets(units):
    """Run and raw packets of up to 128 pixels over the whole picture, so packets run on across rows."""
    return run_packets(units, 128, lambda run: bytes((0x80 | run - 1,)))


def tga(pic, image_type, bits, top_left):
    """Types 1, 2, 3 stored and 9, 10, 11 run-length coded: palette, true colour, grey. bits is the size of a
    palette entry for a palette picture, else of a pixel."""
    kind = image_type & 7
    rows = pic.rows(pic.indices if kind == 1 else None, bottom_up=not top_left)
    if kind == 1:
        units = [bytes((i,)) for row in rows for i in row]
    elif kind == 2:
        units = [bytes((b, g, r, a)[:bits // 8]) for row in rows for r, g, b, a in row]
    else:
        units = [bytes(p[:1]) for row in rows for p in row]
    palette = b"".join(bytes((b, g, r, a)[:bits // 8]) for r, g, b, a in pic.palette) if kind == 1 else b""
    descriptor = (8 if bits == 32 else 0) | (0x20 if top_left else 0)
    header = struct.pack("<BBBHHBHHHHBB", 0, int(kind == 1), image_type, 0, len(pic.palette) if kind == 1 else 0,
                         bits if kind == 1 else 0, 0, 0, pic.w, pic.h, bits if kind == 2 else 8, descriptor)
    return header + palette + (tga_packets(units) if image_type & 8 else b"".join(units))


# PNG

ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))
PNG_CHANNELS = {0: 1, 2: 3, 3: 1, 6: 4}


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def png_filter(kind, line, prior, bpp):
    out = bytearray((kind,))
    for i, x in enumerate(line):
        a = line[i - bpp] if i >= bpp else 0
        c = prior[i - bpp] if i >= bpp else 0
        out.append((x - (0, a, prior[i], (a + prior[i]) // 2, paeth(a, prior[i], c))[kind]) & 255)
    return out


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(pic, colour_type, depth=8, interlaced=False, idat_chunks=1, seed=0):
    """Rows filtered with each of the five filters in turn. 16-bit samples carry the 8-bit value in their
    high byte and noise in the low one."""
    low = random.Random(seed)
    channels = PNG_CHANNELS[colour_type]
    bpp = channels * depth // 8

    def pixel(i):
        values = (pic.indices[i],) if colour_type == 3 else pic.pixels[i][:channels]
        if depth == 8:
            return bytes(values)
        return b"".join(struct.pack(">H", v << 8 | low.randrange(256)) for v in values)

    raw, line_number = bytearray(), 0
    for x0, y0, dx, dy in ADAM7 if interlaced else ((0, 0, 1, 1),):
        xs = range(x0, pic.w, dx)
        prior = bytes(len(xs) * bpp)
        for y in range(y0, pic.h, dy) if xs else ():
            line = b"".join(pixel(y * pic.w + x) for x in xs)
            raw += png_filter(line_number % 5, line, prior, bpp)
            prior, line_number = line, line_number + 1
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", pic.w, pic.h, depth, colour_type, 0, 0,
                                                            int(interlaced)))
    if colour_type == 3:
        out += chunk(b"PLTE", b"".join(bytes(c[:3]) for c in pic.palette))
        out += chunk(b"tRNS", bytes(c[3] for c in pic.palette))
    data = zlib.compress(bytes(raw), 9)
    cut = ceil_div(len(data), idat_chunks)
    for at in range(0, len(data), cut):
        out += chunk(b"IDAT", data[at:at + cut])
    return out + chunk(b"IEND", b"")


# JPEG: Y, Cb, Cr with Y sampled twice as finely both ways, the tables of the standard's Annex K

LUMA_Q = (16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
          14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
          49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99)
CHROMA_Q = (17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99, 99, 99,
            47, 66, 99, 99, 99, 99, 99, 99) + (99,) * 32
QUALITY = 90


def ac_values(head):
    # After its commonest symbols each table lists every other symbol in ascending order.
    every = {0x00, 0xF0} | {run << 4 | size for run in range(16) for size in range(1, 11)}
    return head + sorted(every - set(head))


DC_TABLES = (((0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0), list(range(12))),
             ((0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0), list(range(12))))
AC_TABLES = (((0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D),
              ac_values([0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51,
                         0x61, 0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1,
                         0x15, 0x52, 0xD1, 0xF0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A])),
             ((0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77),
              ac_values([0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07,
                         0x61, 0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09,
                         0x23, 0x33, 0x52, 0xF0, 0x15, 0x62, 0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25,
                         0xF1])))
SAMPLING = ((2, 2), (1, 1), (1, 1))
TABLE_OF = (0, 1, 1)  # quantisation and Huffman tables by component
ZIGZAG = sorted(range(64), key=lambda n: (n // 8 + n % 8, n // 8 if (n // 8 + n % 8) % 2 else -(n // 8)))
DCT = [[(math.sqrt(0.5) if u == 0 else 1) / 2 * math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)]
       for u in range(8)]


class BitWriter:
    """Bits from the most significant down, a zero byte stuffed after each 0xFF."""

    def __init__(self):
        self.out, self.bits, self.count = bytearray(), 0, 0

    def put(self, value, length):
        self.bits, self.count = self.bits << length | value & (1 << length) - 1, self.count + length
        while self.count >= 8:
            self.count -= 8
            byte = self.bits >> self.count & 255
            self.out += b"\xff\x00" if byte == 255 else bytes((byte,))
        self.bits &= (1 << self.count) - 1

    def flush(self):
        if self.count:
            self.put(255, 8 - self.count)


def huffman_codes(counts, values):
    codes, code, values = {}, 0, iter(values)
    for length, count in enumerate(counts, 1):
        for _ in range(count):
            codes[next(values)] = (code, length)
            code += 1
        code <<= 1
    return codes


DC_CODES = [huffman_codes(*table) for table in DC_TABLES]
AC_CODES = [huffman_codes(*table) for table in AC_TABLES]


def quantiser(table):
    return [min(max((q * (200 - 2 * QUALITY) + 50) // 100, 1), 255) for q in table]


def put_value(bits, codes, symbol_high, value):
    """A symbol of symbol_high and the value's size, then the value's bits."""
    size = abs(value).bit_length()
    bits.put(*codes[symbol_high | size])
    if size:
        bits.put(value if value > 0 else value + (1 << size) - 1, size)


def put_ac(bits, block, start, end, codes):
    run = 0
    for k in range(start, end + 1):
        if block[k] == 0:
            run += 1
            continue
        while run > 15:
            bits.put(*codes[0xF0])
            run -= 16
        put_value(bits, codes, run << 4, block[k])
        run = 0
    if run:
        bits.put(*codes[0x00])


def jpeg_blocks(pic, quantisers):
    """Quantised coefficients in zigzag order, by component, block row and block column of the MCU grid;
    pixels past the edges repeat the last row and column."""
    mcus_x, mcus_y = ceil_div(pic.w, 16), ceil_div(pic.h, 16)
    ycc = [[0.299 * r + 0.587 * g + 0.114 * b - 128,
            -0.168736 * r - 0.331264 * g + 0.5 * b, 0.5 * r - 0.418688 * g - 0.081312 * b] for r, g, b, _ in
           pic.pixels]
    components = []
    for c, (h, v) in enumerate(SAMPLING):
        fx, fy, q = 2 // h, 2 // v, quantisers[TABLE_OF[c]]

        def sample(x, y):
            total = sum(ycc[min(y * fy + j, pic.h - 1) * pic.w + min(x * fx + i, pic.w - 1)][c]
                        for j in range(fy) for i in range(fx))
            return total / (fx * fy)

        rows = []
        for by in range(mcus_y * v):
            row = []
            for bx in range(mcus_x * h):
                s = [[sample(bx * 8 + x, by * 8 + y) for x in range(8)] for y in range(8)]
                across = [[sum(DCT[u][x] * s[y][x] for x in range(8)) for u in range(8)] for y in range(8)]
                f = [sum(DCT[n // 8][y] * across[y][n % 8] for y in range(8)) for n in range(64)]
                row.append([round(f[n] / q[n]) for n in ZIGZAG])
            rows.append(row)
        components.append(rows)
    return components


def jpeg(pic, progressive=False, restart=0):
    """Baseline, or progressive: the DC of all components first with one bit held back, AC bands one
    component at a time, then the held-back DC bit."""
    quantisers = [quantiser(LUMA_Q), quantiser(CHROMA_Q)]
    blocks = jpeg_blocks(pic, quantisers)
    mcus_x, mcus_y = ceil_div(pic.w, 16), ceil_div(pic.h, 16)

    def segment(marker, body):
        return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body

    def scan(components, start, end, high, low, put):
        bits = BitWriter()
        if len(components) > 1:
            dc = [0, 0, 0]
            for m in range(mcus_x * mcus_y):
                if restart and m and m % restart == 0:
                    bits.flush()
                    bits.out += bytes((0xFF, 0xD0 + (m // restart - 1) % 8))
                    dc = [0, 0, 0]
                for c in components:
                    h, v = SAMPLING[c]
                    for y in range(v):
                        for x in range(h):
                            dc[c] = put(bits, c, blocks[c][m // mcus_x * v + y][m % mcus_x * h + x], dc[c])
        else:
            # One component alone covers only the blocks that hold its pixels, not the whole MCU grid.
            c = components[0]
            h, v = SAMPLING[c]
            for by in range(ceil_div(ceil_div(pic.h * v, 2), 8)):
                for bx in range(ceil_div(ceil_div(pic.w * h, 2), 8)):
                    put(bits, c, blocks[c][by][bx], 0)
        bits.flush()
        tables = b"".join(bytes((c + 1, TABLE_OF[c] * 17)) for c in components)
        return segment(0xDA, bytes((len(components),)) + tables + bytes((start, end, high << 4 | low))) + bits.out

    def sequential(bits, c, block, dc):
        put_value(bits, DC_CODES[TABLE_OF[c]], 0, block[0] - dc)
        put_ac(bits, block, 1, 63, AC_CODES[TABLE_OF[c]])
        return block[0]

    def dc_first(bits, c, block, dc):
        put_value(bits, DC_CODES[TABLE_OF[c]], 0, (block[0] >> 1) - dc)
        return block[0] >> 1

    def ac_band(start, end):
        return lambda bits, c, block, dc: put_ac(bits, block, start, end, AC_CODES[TABLE_OF[c]])

    def dc_refine(bits, c, block, dc):
        bits.put(block[0] & 1, 1)
        return dc

    out = b"\xff\xd8" + segment(0xE0, b"JFIF\0\x01\x01\0" + struct.pack(">HH", 1, 1) + b"\0\0")
    out += segment(0xDB, b"".join(bytes((t,)) + bytes(q[n] for n in ZIGZAG) for t, q in enumerate(quantisers)))
    out += segment(0xC2 if progressive else 0xC0, struct.pack(">BHHB", 8, pic.h, pic.w, 3) + b"".join(
        bytes((c + 1, h << 4 | v, TABLE_OF[c])) for c, (h, v) in enumerate(SAMPLING)))
    out += segment(0xC4, b"".join(bytes((kind << 4 | t,)) + bytes(counts) + bytes(values)
                                  for kind, tables in enumerate((DC_TABLES, AC_TABLES))
                                  for t, (counts, values) in enumerate(tables)))
    if restart:
        out += segment(0xDD, struct.pack(">H", restart))
    if progressive:
        out += scan((0, 1, 2), 0, 0, 0, 1, dc_first)
        out += scan((0,), 1, 5, 0, 0, ac_band(1, 5))
        out += scan((1,), 1, 63, 0, 0, ac_band(1, 63))
        out += scan((2,), 1, 63, 0, 0, ac_band(1, 63))
        out += scan((0,), 6, 63, 0, 0, ac_band(6, 63))
        out += scan((0, 1, 2), 0, 0, 1, 0, dc_refine)
    else:
        out += scan((0, 1, 2), 0, 63, 0, 0, sequential)
    return out + b"\xff\xd9"


# GIF

def lzw(indices, min_size):
    """Codes packed from the least significant bit, widened exactly when the reader widens: the reader makes
    its first new code one code later than the writer does."""
    clear = 1 << min_size
    out, bits, count, size = bytearray(), 0, 0, min_size + 1
    table = {bytes((i,)): i for i in range(clear)}
    next_code = reader_next = clear + 2
    first = True

    def put(code):
        nonlocal bits, count, size, reader_next, first
        bits, count = bits | code << count, count + size
        while count >= 8:
            out.append(bits & 255)
            bits, count = bits >> 8, count - 8
        if code in (clear, clear + 1):
            return
        if not first:
            reader_next += 1
        first = False
        if reader_next == 1 << size and size < 12:
            size += 1

    put(clear)
    word = b""
    for i in indices:
        longer = word + bytes((i,))
        if longer in table:
            word = longer
            continue
        put(table[word])
        table[longer] = next_code
        next_code += 1
        word = bytes((i,))
    put(table[word])
    put(clear + 1)
    if count:
        out.append(bits & 255)
    return bytes(out)


def gif(frame, screen_w, screen_h, left=0, top=0, background=0, transparent=None):
    """GIF89a with one frame. Without transparency its palette is the global table; with it, a local one."""
    size_bits = max(1, (len(frame.palette) - 1).bit_length())
    table = b"".join(bytes(c[:3]) for c in frame.palette).ljust(3 << size_bits, b"\0")
    local = transparent is not None
    out = b"GIF89a" + struct.pack("<HHBBB", screen_w, screen_h, 0x70 | (0 if local else 0x80 | size_bits - 1),
                                  background, 0)
    if local:
        out += bytes((0x21, 0xF9, 4, 1, 0, 0, transparent, 0))
    else:
        out += table
    out += b"," + struct.pack("<HHHHB", left, top, frame.w, frame.h, 0x80 | size_bits - 1 if local else 0)
    if local:
        out += table
    min_size = max(2, size_bits)
    data = lzw(frame.indices, min_size)
    blocks = b"".join(bytes((len(data[at:at + 255]),)) + data[at:at + 255] for at in range(0, len(data), 255))
    return out + bytes((min_size,)) + blocks + b"\0;"


# PSD

def packbits(row):
    out, at = bytearray(), 0
    while at < len(row):
        run = run_length(row, at, 128)
        if run > 1:
            out += bytes((257 - run, row[at]))
            at += run
        else:
            end = literal_end(row, at, 128)
            out += bytes((end - at - 1,)) + row[at:end]
            at = end
    return bytes(out)


def psd(pic, channels, depth=8, rle=False, layers=b"", seed=0):
    """RGB colour mode, one plane per channel. A partly transparent pixel is stored matted against white, as
    Photoshop stores its composite; 16-bit samples carry the 8-bit value in the high byte."""
    low = random.Random(seed)

    def stored(r, g, b, a):
        if 0 < a < 255:
            r, g, b = (round(255 - (255 - v) * a / 255) for v in (r, g, b))
        return r, g, b, a

    planes = list(zip(*(stored(*p) for p in pic.pixels)))[:channels]
    header = struct.pack(">4sH6xHIIHH", b"8BPS", 1, channels, pic.h, pic.w, depth, 3) + struct.pack(">II", 0, 0)
    header += struct.pack(">I", len(layers)) + layers + struct.pack(">H", int(rle))
    if depth == 16:
        return header + b"".join(struct.pack(">H", v << 8 | low.randrange(256)) for plane in planes for v in plane)
    if not rle:
        return header + b"".join(bytes(plane) for plane in planes)
    rows = [packbits(bytes(plane[y * pic.w:(y + 1) * pic.w])) for plane in planes for y in range(pic.h)]
    return header + b"".join(struct.pack(">H", len(row)) for row in rows) + b"".join(rows)


# An empty layer list and an empty global mask: bytes stb_image has to skip before the image data.
PSD_LAYERS = struct.pack(">IhHI", 4, 0, 0, 0)


# PNM

def pnm(pic, kind, maxval=255):
    """P5 or P6 with a comment line; 16-bit samples repeat the 8-bit value in both bytes."""
    channels = 1 if kind == b"P5" else 3
    samples = [p[c] for p in pic.pixels for c in range(channels)]
    data = bytes(samples) if maxval == 255 else b"".join(struct.pack(">H", v * 257) for v in samples)
    return b"%s\n# a seed of the picture decoder\n%d %d\n%d\n" % (kind, pic.w, pic.h, maxval) + data


# Radiance HDR

def rgbe(r, g, b):
    """The 8-bit colour as linear light, so that stb_image's gamma of 2.2 brings it back."""
    linear = [(v / 255) ** 2.2 for v in (r, g, b)]
    top = max(linear)
    if top < 1e-32:
        return bytes(4)
    mantissa, exponent = math.frexp(top)
    return bytes(int(v * mantissa * 256 / top) for v in linear) + bytes((exponent + 128,))


def hdr_channel(values):
    """New-style run-length coding of one channel of a row: runs of four or more, literals up to 128."""
    out, at = bytearray(), 0
    while at < len(values):
        run = run_length(values, at, 127)
        if run >= 4:
            out += bytes((128 + run, values[at]))
            at += run
        else:
            end = literal_end(values, at, 128, 4)
            out += bytes((end - at,)) + values[at:end]
            at = end
    return bytes(out)


def hdr(pic, rle):
    out = b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y %d +X %d\n" % (pic.h, pic.w)
    pixels = [rgbe(*p[:3]) for p in pic.pixels]
    if not rle:
        return out + b"".join(pixels)
    for row in pic.rows(pixels):
        out += struct.pack(">BBH", 2, 2, pic.w) + b"".join(hdr_channel(bytes(p[c] for p in row)) for c in range(4))
    return out


# Softimage PIC

def pic_mixed_row(units):
    """Mixed run-length: short runs, long runs with a 16-bit count and literal stretches."""
    # Runs past 32 take the long form, so that the seed holds both.
    return run_packets(units, 65535, lambda run: b"\x80" + struct.pack(">H", run) if run > 32 else bytes((127 + run,)))


def pic_pure_row(units):
    out, at = bytearray(), 0
    while at < len(units):
        run = run_length(units, at, 255)
        out += bytes((run,)) + units[at]
        at += run
    return bytes(out)


def softimage(pic, mixed):
    """Colour and alpha in two chained packets, each read a row at a time: stored, or the colour in mixed
    run-length and the alpha in pure run-length coding."""
    out = struct.pack(">If80s4sHHfHH", 0x5380F634, 3.71, b"a seed of the picture decoder", b"PICT", pic.w, pic.h,
                      1.0, 3, 0)
    out += bytes((1, 8, 2 if mixed else 0, 0xE0, 0, 8, 1 if mixed else 0, 0x10))
    for row in pic.rows():
        colour, alpha = [bytes(p[:3]) for p in row], [bytes(p[3:]) for p in row]
        if mixed:
            out += pic_mixed_row(colour) + pic_pure_row(alpha)
        else:
            out += b"".join(colour) + b"".join(alpha)
    return out


def seeds():
    """(file name, picture, file bytes) of every seed."""
    p = picture(38, 30, 1)
    yield "bmp_bottom_up_24.bmp", p, bmp(p)
    p = picture(23, 16, 2)
    yield "bmp_top_down_24.bmp", p, bmp(p, top_down=True)
    p = picture(39, 30, 3, colours=24)
    yield "bmp_palette_8.bmp", p, bmp(p)

    p = picture(24, 16, 4)
    yield "tga_stored_24_bottom_left.tga", p, tga(p, 2, 24, top_left=False)
    p = picture(40, 30, 5, alpha=True)
    yield "tga_rle_32_top_left.tga", p, tga(p, 10, 32, top_left=True)
    p = picture(40, 30, 6, colours=32)
    yield "tga_rle_palette_bottom_left.tga", p, tga(p, 9, 24, top_left=False)
    p = picture(40, 30, 7, grey=True)
    yield "tga_rle_grey_top_left.tga", p, tga(p, 11, 8, top_left=True)
    p = picture(24, 16, 8, colours=16, alpha=True)
    yield "tga_stored_palette_32_top_left.tga", p, tga(p, 1, 32, top_left=True)
    p = picture(24, 16, 9, grey=True)
    yield "tga_stored_grey_bottom_left.tga", p, tga(p, 3, 8, top_left=False)

    p = picture(40, 30, 10, alpha=True)
    yield "png_rgba8.png", p, png(p, 6, idat_chunks=2)
    p = picture(40, 30, 11, colours=20, alpha=True)
    yield "png_palette8_trns.png", p, png(p, 3)
    p = picture(40, 30, 12, grey=True)
    yield "png_grey8.png", p, png(p, 0)
    p = picture(24, 16, 13)
    yield "png_rgb16.png", p, png(p, 2, depth=16, seed=13)
    p = picture(24, 16, 14, alpha=True)
    yield "png_rgba8_adam7.png", p, png(p, 6, interlaced=True)

    p = tinted(picture(40, 30, 15, grey=True))
    yield "jpeg_baseline_420.jpg", p, jpeg(p, restart=2)
    p = tinted(picture(40, 30, 16, grey=True))
    yield "jpeg_progressive_420.jpg", p, jpeg(p, progressive=True)

    p = picture(24, 16, 17, colours=16)
    yield "gif_frame_in_larger_screen.gif", p, gif(p, 40, 30, left=8, top=6, background=2)
    p = picture(24, 16, 18, colours=8)
    yield "gif_local_palette_transparent.gif", p, gif(p, 24, 16, transparent=5)

    p = picture(24, 16, 19)
    yield "psd_raw_rgb8.psd", p, psd(p, 3)
    p = picture(40, 30, 20, alpha=True)
    yield "psd_rle_rgba8_layers.psd", p, psd(p, 4, rle=True, layers=PSD_LAYERS)
    p = picture(24, 16, 21)
    yield "psd_raw_rgb16.psd", p, psd(p, 3, depth=16, seed=21)

    p = picture(40, 30, 22, grey=True)
    yield "pnm_grey8.pgm", p, pnm(p, b"P5")
    p = picture(24, 16, 23)
    yield "pnm_rgb8.ppm", p, pnm(p, b"P6")
    p = picture(24, 16, 24)
    yield "pnm_rgb16.ppm", p, pnm(p, b"P6", maxval=65535)

    p = picture(24, 16, 25)
    yield "hdr_flat.hdr", p, hdr(p, rle=False)
    p = picture(40, 30, 26)
    yield "hdr_rle.hdr", p, hdr(p, rle=True)

    p = picture(24, 16, 27, alpha=True)
    yield "pic_raw.pic", p, softimage(p, mixed=False)
    p = picture(40, 30, 28, alpha=True)
    yield "pic_mixed.pic", p, softimage(p, mixed=True)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, _, data in seeds():
        for folder in FOLDERS:
            with open(os.path.join(root, folder, name), "wb") as f:
                f.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
