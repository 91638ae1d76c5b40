#include "platform/core/tiff.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr uint32_t kMaxSide = 1u << 14;
constexpr uint64_t kMaxPixels = 1u << 25;
constexpr uint32_t kMaxStrips = 1u << 16;

enum Tag : uint16_t {
  kWidth = 256,
  kHeight = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kFillOrder = 266,
  kStripOffsets = 273,
  kOrientation = 274,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kPlanarConfiguration = 284,
  kPredictor = 317,
  kExtraSamples = 338,
  kSampleFormat = 339,
};
constexpr uint16_t kShort = 3, kLong = 4;
constexpr uint32_t kUncompressed = 1, kLzw = 5, kRgb = 2;
constexpr uint32_t kAssociatedAlpha = 1, kUnassociatedAlpha = 2;

// The fields of the first image of the file, with the defaults TIFF gives
// those left out.
struct Fields {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> bits, offsets, counts, extra;
  uint32_t compression = kUncompressed, photometric = UINT32_MAX, samples = 1, rowsPerStrip = UINT32_MAX;
  uint32_t planar = 1, predictor = 1, orientation = 1, fillOrder = 1, sampleFormat = 1;
};

class File {
 public:
  explicit File(const QByteArray& bytes)
      : data_(reinterpret_cast<const uint8_t*>(bytes.constData())), size_(static_cast<size_t>(bytes.size())) {}

  bool Fits(uint64_t offset, uint64_t length) const { return offset <= size_ && length <= size_ - offset; }
  const uint8_t* At(size_t offset) const { return data_ + offset; }

  // The byte order and the first image's fields; false for no classic TIFF.
  bool Read(Fields& fields) {
    if (!Fits(0, 8)) return false;
    if (data_[0] == 'M' && data_[1] == 'M') {
      big_ = true;
    } else if (data_[0] != 'I' || data_[1] != 'I') {
      return false;
    }
    if (U16(2) != 42) return false;
    const uint32_t directory = U32(4);
    if (!Fits(directory, 2)) return false;
    const uint16_t entries = U16(directory);
    if (!Fits(directory + 2, uint64_t{entries} * 12)) return false;
    for (uint16_t i = 0; i < entries; ++i)
      if (!Field(directory + 2 + size_t{i} * 12, fields)) return false;
    return true;
  }

 private:
  uint16_t U16(size_t at) const {
    return static_cast<uint16_t>(big_ ? data_[at] << 8 | data_[at + 1] : data_[at + 1] << 8 | data_[at]);
  }
  uint32_t U32(size_t at) const {
    return big_ ? uint32_t{data_[at]} << 24 | uint32_t{data_[at + 1]} << 16 | uint32_t{data_[at + 2]} << 8 | data_[at + 3]
                : uint32_t{data_[at + 3]} << 24 | uint32_t{data_[at + 2]} << 16 | uint32_t{data_[at + 1]} << 8 | data_[at];
  }

  // The SHORT or LONG values of the entry at `entry`, in it or where it points.
  bool Values(size_t entry, std::vector<uint32_t>& values) const {
    const uint16_t type = U16(entry + 2);
    const uint32_t count = U32(entry + 4);
    if ((type != kShort && type != kLong) || count == 0 || count > kMaxStrips) return false;
    const size_t size = type == kShort ? 2 : 4;
    size_t at = entry + 8;
    if (count * size > 4) {
      at = U32(entry + 8);
      if (!Fits(at, uint64_t{count} * size)) return false;
    }
    values.resize(count);
    for (uint32_t i = 0; i < count; ++i) values[i] = size == 2 ? U16(at + i * 2) : U32(at + i * 4);
    return true;
  }

  bool Field(size_t entry, Fields& fields) const {
    std::vector<uint32_t> values;
    auto one = [&](uint32_t& value) {
      if (!Values(entry, values)) return false;
      value = values[0];
      return true;
    };
    switch (U16(entry)) {
      case kWidth: return one(fields.width);
      case kHeight: return one(fields.height);
      case kBitsPerSample: return Values(entry, fields.bits);
      case kCompression: return one(fields.compression);
      case kPhotometric: return one(fields.photometric);
      case kFillOrder: return one(fields.fillOrder);
      case kStripOffsets: return Values(entry, fields.offsets);
      case kOrientation: return one(fields.orientation);
      case kSamplesPerPixel: return one(fields.samples);
      case kRowsPerStrip: return one(fields.rowsPerStrip);
      case kStripByteCounts: return Values(entry, fields.counts);
      case kPlanarConfiguration: return one(fields.planar);
      case kPredictor: return one(fields.predictor);
      case kExtraSamples: return Values(entry, fields.extra);
      case kSampleFormat: return one(fields.sampleFormat);
      default: return true;  // resolution, software and the like change nothing here
    }
  }

  const uint8_t* data_;
  size_t size_;
  bool big_ = false;
};

// Only what this reads: 8-bit RGB, or RGBA with its alpha said to be alpha,
// in strips, top row first, uncompressed or LZW without a predictor.
bool Readable(const Fields& f) {
  const bool alpha = f.samples == 4 && f.extra.size() == 1 &&
                     (f.extra[0] == kAssociatedAlpha || f.extra[0] == kUnassociatedAlpha);
  const bool eightBits = std::all_of(f.bits.begin(), f.bits.end(), [](uint32_t b) { return b == 8; }) &&
                         (f.bits.size() == f.samples || f.bits.size() == 1);
  return f.width > 0 && f.height > 0 && f.width <= kMaxSide && f.height <= kMaxSide &&
         uint64_t{f.width} * f.height <= kMaxPixels && f.photometric == kRgb && (f.samples == 3 || alpha) &&
         (f.samples == 4 || f.extra.empty()) && eightBits && f.planar == 1 && f.predictor == 1 &&
         f.orientation == 1 && f.fillOrder == 1 && f.sampleFormat == 1 &&
         (f.compression == kUncompressed || f.compression == kLzw) && f.rowsPerStrip > 0 && !f.offsets.empty() &&
         f.offsets.size() == f.counts.size() &&
         f.offsets.size() == (f.height - 1) / std::min(f.rowsPerStrip, f.height) + 1;
}

// LZW as TIFF has it: codes of 9 to 12 bits, most significant bit first, a
// code growing one bit a code early. Fills out exactly, or fails. Each string
// the table learns is the string written last and the next byte, so it is
// kept as where that lies in the output: a code is a copy from there.
bool Lzw(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
  constexpr int kClear = 256, kEnd = 257, kFirstFree = 258, kCodes = 4096;
  std::array<size_t, kCodes> from{};
  std::array<size_t, kCodes> length{};
  int next = kFirstFree, width = 9, previous = -1, bits = 0;
  uint32_t pending = 0;
  size_t read = 0, written = 0, lastFrom = 0, lastLength = 0;
  while (written < outSize) {
    while (bits < width) {
      if (read == inSize) return false;
      pending = pending << 8 | in[read++];
      bits += 8;
    }
    const int code = static_cast<int>(pending >> (bits - width) & ((1u << width) - 1));
    bits -= width;
    if (code == kEnd) return false;
    if (code == kClear) {
      next = kFirstFree;
      width = 9;
      previous = -1;
      continue;
    }
    // A code names a byte, a string learnt already, or the one it teaches.
    if (code > next || (code == next && previous < 0)) return false;
    if (previous >= 0 && next < kCodes) {
      from[next] = lastFrom;
      length[next] = lastLength + 1;
      ++next;
      if (next >= (1 << width) - 1 && width < 12) ++width;
    }
    const size_t start = written;
    if (code < kClear) {
      out[written++] = static_cast<uint8_t>(code);
    } else {
      const size_t count = std::min(length[code], outSize - written);
      if (from[code] + count <= written) {
        std::memcpy(out + written, out + from[code], count);
        written += count;
      } else {
        // The string a code teaches ends on its own first byte: byte by byte.
        for (size_t at = from[code], end = written + count; written < end;) out[written++] = out[at++];
      }
    }
    lastFrom = start;
    lastLength = written - start;
    previous = code;
  }
  return true;
}

}  // namespace

QImage ReadPlainTiff(const QByteArray& bytes) {
  File file(bytes);
  Fields f;
  if (!file.Read(f) || !Readable(f)) return {};
  const bool premultiplied = f.samples == 4 && f.extra[0] == kAssociatedAlpha;
  QImage image(static_cast<int>(f.width), static_cast<int>(f.height),
               f.samples == 3     ? QImage::Format_RGB32
               : premultiplied    ? QImage::Format_ARGB32_Premultiplied
                                  : QImage::Format_ARGB32);
  if (image.isNull()) return {};
  // Each strip's samples are read into the image's own memory, at the end of
  // the strip's rows, and turned into pixels from the front: a buffer of
  // samples beside the image would be as much memory again to touch. A
  // pixel is never wider than its samples, so each one is written where its
  // samples have been read already. Rows of 32-bit pixels lie end to end.
  const size_t pixelsPerRow = f.width;
  const uint32_t stripRows = std::min(f.rowsPerStrip, f.height);
  uchar* const bits = image.bits();
  for (size_t strip = 0; strip < f.offsets.size(); ++strip) {
    const size_t firstRow = strip * stripRows;
    const size_t pixels = std::min<size_t>(stripRows, f.height - firstRow) * pixelsPerRow;
    const size_t wanted = pixels * f.samples;
    auto* const out = reinterpret_cast<QRgb*>(bits + firstRow * pixelsPerRow * sizeof(QRgb));
    uint8_t* const in = reinterpret_cast<uint8_t*>(out) + pixels * sizeof(QRgb) - wanted;
    if (!file.Fits(f.offsets[strip], f.counts[strip])) return {};
    const uint8_t* from = file.At(f.offsets[strip]);
    if (f.compression == kLzw) {
      if (!Lzw(from, f.counts[strip], in, wanted)) return {};
    } else {
      if (f.counts[strip] < wanted) return {};
      std::copy(from, from + wanted, in);
    }
    const uint8_t* s = in;
    if (f.samples == 3) {
      for (size_t i = 0; i < pixels; ++i, s += 3) out[i] = qRgb(s[0], s[1], s[2]);
    } else if (!premultiplied) {
      for (size_t i = 0; i < pixels; ++i, s += 4) out[i] = qRgba(s[0], s[1], s[2], s[3]);
    } else {
      // A premultiplied colour cannot exceed its alpha.
      for (size_t i = 0; i < pixels; ++i, s += 4)
        out[i] = qRgba(std::min(s[0], s[3]), std::min(s[1], s[3]), std::min(s[2], s[3]), s[3]);
    }
  }
  return image;
}

}  // namespace platform
