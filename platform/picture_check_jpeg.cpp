// A JPEG is walked marker by marker as stb_image reads it, and each scan's Huffman codes are followed block
// by block, without the transforms. stb_image pads a scan that meets a marker with zero bits and decodes
// on, so a scan whose blocks run past its data would give pixels the file does not hold: here it is
// refused. Every block of a baseline or first DC scan takes at least one bit, which bounds what a header
// can declare by the size of its file.
//
// Each scan walks every block of its components, and so does decoding: a file of a few bytes a scan can
// make either do the work of a picture for each scan. Encoders write about ten scans for a progressive
// picture (libjpeg's own progression has ten for colour, six for grey); a file of more than kMostScans is
// refused, its scans counted before any is walked, and so is one whose scans break successive
// approximation, which would cross the same coefficients again and again.
//
// A component's table of quantizers scales its coefficients, so it must have been defined by then: a
// baseline block is scaled as its scan is decoded, a progressive picture once every scan is in.
#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "platform/picture_check.h"
#include "platform/picture_stb.h"

namespace {

constexpr uint32_t kNoMarker = 0xFF;
constexpr uint32_t kMostScans = 64;

bool IsRestart(uint32_t marker) { return marker >= 0xD0 && marker <= 0xD7; }

// Canonical codes by length, as stb_image builds them.
struct Huffman {
  bool Defined = false;
  std::array<uint8_t, 256> Values{};
  std::array<int32_t, 17> Next{};   // one past the last code of each length
  std::array<int32_t, 17> Delta{};  // from a code of that length to the index of its value
};

constexpr uint8_t kUncoded = 0xFF;

struct Component {
  uint32_t Id = 0, H = 1, V = 1, X = 0, Y = 0, BlocksW = 0, BlocksH = 0, Dc = 0, Ac = 0, Quant = 0;
  // Progressive: the bit place each coefficient has been coded down to so far, in zigzag order.
  std::array<uint8_t, 64> Place = [] {
    std::array<uint8_t, 64> uncoded;
    uncoded.fill(kUncoded);
    return uncoded;
  }();
  // In a scan (baseline) or in a first DC scan (progressive): every block has its coefficients.
  bool Decoded = false;
  // For refinement scans: which coefficients are not zero so far, a bit for each place in zigzag order.
  PictureBuffer<uint64_t> Nonzero;
};

class JpegWalk {
 public:
  JpegWalk(const uint8_t* data, size_t size, PictureSize& out) : File(data, size), Out(out) {}

  bool Fits(uint32_t largest) {
    if (CountScans(kMostScans + 1) > kMostScans) return Stricter();
    File = PictureReader(File.Data, File.Size);
    if (Marker() != 0xD8) return false;
    uint32_t marker = Marker();
    while (marker != 0xC0 && marker != 0xC1 && marker != 0xC2) {
      if (!Segment(marker)) return false;
      // Padding between segments is passed over until the frame.
      for (marker = Marker(); marker == kNoMarker; marker = Marker()) {
        if (File.AtEnd()) return false;
      }
    }
    Progressive = marker == 0xC2;
    if (!Frame(largest)) return false;
    for (marker = Marker(); marker != 0xD9; marker = Marker()) {
      if (marker == 0xDA) {
        if (++Scans > kMostScans) return Stricter();
        if (!Scan()) return false;
      } else if (marker == 0xDC) {
        if (File.Be16() != 4 || File.Be16() != Height) return false;
      } else if (!Segment(marker)) {
        return false;
      }
      if (File.Short) return false;
    }
    // A progressive picture's coefficients are scaled by their tables once every scan is in.
    return std::all_of(Components.begin(), Components.begin() + static_cast<ptrdiff_t>(Count),
                       [&](const Component& c) { return c.Decoded && (!Progressive || Quantized(c)); }) ||
           Stricter();
  }

 private:
  // The scans up to the end of the image or of the file, or `most` if there are that many: segments are
  // passed over by their lengths, coded data up to its next marker.
  uint32_t CountScans(uint32_t most) {
    uint32_t scans = 0;
    for (uint32_t marker = Marker(); marker != 0xD9 && scans < most && !File.AtEnd(); marker = Marker()) {
      if (marker == kNoMarker || marker == 0xD8 || IsRestart(marker)) continue;
      File.Skip(File.Be16() - 2);
      if (marker != 0xDA) continue;
      ++scans;
      PassToMarker(true);
    }
    Pending = kNoMarker;
    return scans;
  }

  // The next marker, after any fill bytes; kNoMarker when the next byte is none.
  uint32_t Marker() {
    if (Pending != kNoMarker) return std::exchange(Pending, kNoMarker);
    uint32_t byte = File.U8();
    if (byte != 0xFF) return kNoMarker;
    while (byte == 0xFF) byte = File.U8();
    return byte;
  }

  // Tables, the restart interval, and application data and comments passed over.
  bool Segment(uint32_t marker) {
    if (marker == 0xDD) {
      if (File.Be16() != 4) return false;
      RestartInterval = File.Be16();
      return !File.Short;
    }
    if (marker == 0xDB) {
      int32_t left = static_cast<int32_t>(File.Be16()) - 2;
      while (left > 0 && !File.Short) {
        const uint32_t kind = File.U8();
        if (kind >> 4 > 1 || (kind & 15) > 3) return false;
        File.Take(kind >> 4 ? 128 : 64);
        left -= kind >> 4 ? 129 : 65;
        QuantTables |= 1u << (kind & 15);
      }
      return left == 0 && !File.Short;
    }
    if (marker == 0xC4) {
      int32_t left = static_cast<int32_t>(File.Be16()) - 2;
      while (left > 0 && !File.Short) {
        const uint32_t kind = File.U8();
        if (kind >> 4 > 1 || (kind & 15) > 3) return false;
        std::array<uint32_t, 16> counts{};
        uint32_t total = 0;
        for (uint32_t& count : counts) total += count = File.U8();
        // stb_image keeps no more than 256 values a table.
        Huffman& table = (kind >> 4 ? Ac : Dc)[kind & 15];
        if (total > table.Values.size() || !Build(table, counts)) return false;
        for (uint32_t i = 0; i < total; ++i) table.Values[i] = static_cast<uint8_t>(File.U8());
        left -= static_cast<int32_t>(17 + total);
      }
      return left == 0 && !File.Short;
    }
    if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
      const uint32_t length = File.Be16();
      if (length < 2) return false;
      File.Skip(length - 2);
      return !File.Short;
    }
    return false;
  }

  static bool Build(Huffman& table, const std::array<uint32_t, 16>& counts) {
    int32_t code = 0, index = 0;
    for (int length = 1; length <= 16; ++length) {
      const auto count = static_cast<int32_t>(counts[static_cast<size_t>(length - 1)]);
      table.Delta[static_cast<size_t>(length)] = index - code;
      code += count;
      index += count;
      if (count > 0 && code - 1 >= 1 << length) return false;
      table.Next[static_cast<size_t>(length)] = code;
      code <<= 1;
    }
    table.Defined = true;
    return true;
  }

  // What decoding holds: each component's samples (and coefficients, two bytes each, when progressive)
  // over whole blocks, a row for resampling, and the output; and the walk's own marks.
  bool Frame(uint32_t largest) {
    const uint32_t length = File.Be16(), precision = File.U8();
    Height = File.Be16();
    Width = File.Be16();
    Count = File.U8();
    if (precision != 8 || (Count != 1 && Count != 3 && Count != 4) || length != 8 + 3 * Count) return false;
    if (!PictureSidesFit(Width, Height, largest)) return Stricter();
    uint32_t mostH = 1, mostV = 1;
    for (size_t i = 0; i < Count; ++i) {
      Component& c = Components[i];
      c.Id = File.U8();
      const uint32_t sampling = File.U8();
      c.H = sampling >> 4;
      c.V = sampling & 15;
      c.Quant = File.U8();
      if (c.H == 0 || c.H > 4 || c.V == 0 || c.V > 4 || c.Quant > 3) return false;
      mostH = std::max(mostH, c.H);
      mostV = std::max(mostV, c.V);
    }
    McusX = (Width + 8 * mostH - 1) / (8 * mostH);
    McusY = (Height + 8 * mostV - 1) / (8 * mostV);
    for (size_t i = 0; i < Count; ++i) {
      Component& c = Components[i];
      if (mostH % c.H != 0 || mostV % c.V != 0) return false;
      c.X = (Width * c.H + mostH - 1) / mostH;
      c.Y = (Height * c.V + mostV - 1) / mostV;
      c.BlocksW = McusX * c.H;
      c.BlocksH = McusY * c.V;
    }
    uint64_t needs = uint64_t{Width} * Height * 4 + 1 + StbJpegStateBytes(), blocks = 0;
    for (size_t i = 0; i < Count; ++i) {
      const Component& c = Components[i];
      const uint64_t samples = uint64_t{c.BlocksW} * c.BlocksH * 64;
      needs += samples + 15 + Width + 3 + (Progressive ? samples * 2 + 15 + samples / 8 : 0);
      blocks += samples / 64;
    }
    if (File.Short) return false;
    return Sized(Out, needs, blocks, uint64_t{File.Size} * 8);
  }

  bool Scan() {
    const uint32_t length = File.Be16(), scanned = File.U8();
    if (scanned < 1 || scanned > Count || length != 6 + 2 * scanned) return false;
    std::array<Component*, 4> order{};
    for (uint32_t i = 0; i < scanned; ++i) {
      const uint32_t id = File.U8(), tables = File.U8();
      const auto found = std::find_if(Components.begin(), Components.begin() + static_cast<ptrdiff_t>(Count),
                                      [id](const Component& c) { return c.Id == id; });
      if (found == Components.begin() + static_cast<ptrdiff_t>(Count) || tables >> 4 > 3 || (tables & 15) > 3) {
        return false;
      }
      found->Dc = tables >> 4;
      found->Ac = tables & 15;
      order[i] = &*found;
    }
    First = File.U8();
    Last = File.U8();
    const uint32_t approximation = File.U8();
    High = approximation >> 4;
    Low = approximation & 15;
    if (Progressive) {
      if (First > Last || Last > 63 || High > 13 || Low > 13) return false;
      // DC alone, in any number of components, or one component's AC coefficients.
      if ((First == 0 && Last != 0) || (First != 0 && scanned > 1)) return false;
    } else {
      if (First != 0 || High != 0 || Low != 0) return false;
      Last = 63;
    }
    if (File.Short) return false;
    for (uint32_t i = 0; i < scanned; ++i) {
      Component& c = *order[i];
      // A baseline block is scaled by its table as it is decoded.
      if (!Progressive && !Quantized(c)) return Stricter();
      if (Progressive && !Approximates(c)) return Stricter();
    }
    // A component's first scan gives its DC coefficients and clears the rest.
    const bool firstDc = !Progressive || (First == 0 && High == 0);
    for (uint32_t i = 0; i < scanned && !firstDc; ++i) {
      Component& c = *order[i];
      if (!c.Decoded) return Stricter();
      if (First != 0 && !c.Nonzero) {
        c.Nonzero = AllocatePictureBuffer<uint64_t>(size_t{c.BlocksW} * c.BlocksH);
        if (!c.Nonzero) return Stricter();
      }
    }

    BitsLeft = 0;
    EobRun = 0;
    const Component& only = *order[0];
    const uint64_t onlyW = (only.X + 7) >> 3;
    const uint64_t units = scanned == 1 ? onlyW * ((only.Y + 7) >> 3) : uint64_t{McusX} * McusY;
    uint32_t todo = RestartInterval ? RestartInterval : INT_MAX;
    for (uint64_t unit = 0; unit < units; ++unit) {
      if (scanned == 1) {
        if (!Block(*order[0], unit % onlyW + unit / onlyW * only.BlocksW)) return false;
      } else {
        const uint64_t mcuX = unit % McusX, mcuY = unit / McusX;
        for (uint32_t i = 0; i < scanned; ++i) {
          Component& c = *order[i];
          for (uint64_t y = 0; y < c.V; ++y) {
            for (uint64_t x = 0; x < c.H; ++x) {
              if (!Block(c, mcuX * c.H + x + (mcuY * c.V + y) * c.BlocksW)) return false;
            }
          }
        }
      }
      if (--todo == 0 && unit + 1 < units) {
        // Only the padding of its last byte may follow an interval's blocks, then its marker.
        if (NextByte() || !IsRestart(Pending)) return Stricter();
        Pending = kNoMarker;
        BitsLeft = 0;
        EobRun = 0;
        todo = RestartInterval;
      }
    }
    // stb_image reads on past the last block as coded data while it fills its bit buffer, and takes a
    // restart marker that closes the last interval; a marker it meets sooner or later than here, or bytes
    // it reads otherwise, it refuses after decoding. The walk takes the most it can read so: no file
    // stb_image decodes is refused here, and a scan's blocks are still walked whole.
    PassToMarker();
    if (todo == 0 && IsRestart(Pending)) {
      Pending = kNoMarker;
      PassToMarker();
    }
    if (firstDc) {
      for (uint32_t i = 0; i < scanned; ++i) order[i]->Decoded = true;
    }
    return true;
  }

  // Up to the next marker, past coded bytes, stuffed zeros and fill bytes, and restart markers too when
  // `restarts` is set; Pending stays kNoMarker when the file ends first.
  void PassToMarker(bool restarts = false) {
    while (Pending == kNoMarker && !File.AtEnd()) {
      if (File.U8() != 0xFF) continue;
      uint32_t next = File.U8();
      while (next == 0xFF) next = File.U8();
      if (next != 0 && !(restarts && IsRestart(next))) Pending = next;
    }
  }

  // A refusal where stb_image would decode: the blocks run past the coded data, some coefficients or tables
  // were never set, or the scans ask work no encoder asks for.
  bool Stricter() { return ::Stricter(Out); }

  bool Quantized(const Component& c) const { return (QuantTables >> c.Quant & 1) != 0; }

  // Successive approximation, each coefficient of the scan's band taken a bit place lower for the component:
  // its first scan codes it down to Low, each refinement one or more places further. So a coefficient is
  // crossed by at most 14 scans, which bounds the work a file of a few bytes a scan can ask of decoding.
  bool Approximates(Component& c) const {
    for (uint32_t k = First; k <= Last; ++k) {
      const uint8_t place = c.Place[k];
      if (High == 0 ? place != kUncoded : place != High || Low >= High) return false;
    }
    std::fill(c.Place.begin() + First, c.Place.begin() + Last + 1, static_cast<uint8_t>(Low));
    return true;
  }

  bool Block(Component& c, uint64_t index) {
    uint64_t unused = 0;
    uint64_t& nonzero = c.Nonzero ? c.Nonzero[index] : unused;
    if (!Progressive) return BaselineBlock(c);
    if (First == 0) {
      if (High != 0) return Skip(1);
      nonzero = 0;
      uint32_t size = 0;
      return Decode(Dc[c.Dc], size) && size <= 15 && Skip(size);
    }
    return High == 0 ? AcFirstBlock(c, nonzero) : AcRefineBlock(c, nonzero);
  }

  bool BaselineBlock(const Component& c) {
    uint32_t size = 0;
    if (!Decode(Dc[c.Dc], size) || size > 15 || !Skip(size)) return false;
    for (uint32_t k = 1; k < 64;) {
      uint32_t run = 0;
      if (!Decode(Ac[c.Ac], run)) return false;
      if ((run & 15) == 0) {
        if (run != 0xF0) break;
        k += 16;
      } else {
        k += (run >> 4) + 1;
        if (!Skip(run & 15)) return false;
      }
    }
    return true;
  }

  bool AcFirstBlock(const Component& c, uint64_t& nonzero) {
    if (EobRun > 0) {
      --EobRun;
      return true;
    }
    uint32_t k = First;
    do {
      uint32_t run = 0;
      if (!Decode(Ac[c.Ac], run)) return false;
      const uint32_t size = run & 15, zeros = run >> 4;
      if (size == 0) {
        if (zeros < 15) {
          uint32_t extra = 0;
          if (!Bits(zeros, extra)) return false;
          EobRun = (1u << zeros) + extra - 1;
          break;
        }
        k += 16;
      } else {
        k += zeros;
        const uint32_t place = std::min(k++, 63u);  // stb_image lets a run past the end fall on the last
        uint32_t bits = 0;
        if (!Bits(size, bits)) return false;
        const uint32_t value = bits >> (size - 1) ? bits : bits - ((1u << size) - 1);
        // Kept as a 16-bit coefficient, which a large value shifted can leave zero.
        if ((value << Low & 0xFFFF) != 0) {
          nonzero |= uint64_t{1} << place;
        } else {
          nonzero &= ~(uint64_t{1} << place);
        }
      }
    } while (k <= Last);
    return true;
  }

  bool AcRefineBlock(const Component& c, uint64_t& nonzero) {
    // A coefficient already set takes a correction bit wherever the pass crosses it: in a block of an
    // end-of-band run, every one of the band's.
    if (EobRun > 0) {
      --EobRun;
      const uint64_t band = (~uint64_t{0} >> (63 - Last)) & (~uint64_t{0} << First);
      return Skip(static_cast<uint32_t>(__builtin_popcountll(nonzero & band)));
    }
    uint32_t k = First;
    do {
      uint32_t run = 0;
      if (!Decode(Ac[c.Ac], run)) return false;
      const uint32_t size = run & 15;
      uint32_t zeros = run >> 4;
      if (size == 0 && zeros < 15) {
        uint32_t extra = 0;
        if (!Bits(zeros, extra)) return false;
        EobRun = (1u << zeros) - 1 + extra;
        zeros = 64;
      } else if (size != 0 && (size != 1 || !Skip(1))) {
        return false;
      }
      while (k <= Last) {
        const uint32_t place = k++;
        if (nonzero >> place & 1) {
          if (!Skip(1)) return false;
        } else if (zeros == 0) {
          if (size != 0) nonzero |= uint64_t{1} << place;
          break;
        } else {
          --zeros;
        }
      }
    } while (k <= Last);
    return true;
  }

  // The next byte of a scan's coded data into Byte; false once the data has ended at a marker (kept in
  // Pending) or at the end of the file.
  bool NextByte() {
    if (Pending != kNoMarker || File.AtEnd()) return false;
    const uint32_t byte = File.U8();
    if (byte == 0xFF) {
      uint32_t next = File.U8();
      while (next == 0xFF) next = File.U8();
      if (File.Short) return false;
      if (next != 0) {
        Pending = next;
        return false;
      }
    }
    Byte = byte;
    BitsLeft = 8;
    return true;
  }

  bool Bits(uint32_t count, uint32_t& value) {
    value = 0;
    for (uint32_t i = 0; i < count; ++i) {
      if (BitsLeft == 0 && !NextByte()) return Stricter();
      value = value << 1 | (Byte >> --BitsLeft & 1);
    }
    return true;
  }

  bool Skip(uint32_t count) {
    uint32_t value = 0;
    return Bits(count, value);
  }

  bool Decode(const Huffman& table, uint32_t& value) {
    if (!table.Defined) return Stricter();
    int32_t code = 0;
    for (size_t length = 1; length <= 16; ++length) {
      uint32_t bit = 0;
      if (!Bits(1, bit)) return false;
      code = code << 1 | static_cast<int32_t>(bit);
      if (code < table.Next[length]) {
        value = table.Values[static_cast<size_t>(code + table.Delta[length])];
        return true;
      }
    }
    return false;
  }

  PictureReader File;
  PictureSize& Out;
  uint32_t Pending = kNoMarker;
  uint32_t RestartInterval = 0;
  uint32_t QuantTables = 0;  // a bit for each table a DQT has defined
  bool Progressive = false;
  uint32_t Scans = 0;
  uint32_t Width = 0, Height = 0, McusX = 0, McusY = 0;
  size_t Count = 0;
  std::array<Component, 4> Components;
  std::array<Huffman, 4> Dc, Ac;
  // The scan being walked: its band of coefficients, its bit place, and the coded data's bits.
  uint32_t First = 0, Last = 0, High = 0, Low = 0;
  uint32_t Byte = 0, BitsLeft = 0, EobRun = 0;
};

}  // namespace

bool JpegFits(const uint8_t* data, size_t size, uint32_t largestSide, PictureSize& out) {
  return JpegWalk(data, size, out).Fits(largestSide);
}
