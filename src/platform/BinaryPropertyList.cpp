/*
 * Decodes a binary property list held in memory into a tree of PlistValue. run() checks the header
 * and trailer and stores the table's place and sizes, which the other methods rely on. object()
 * then decodes the top object, and array() and dictionary() call it again for their children.
 * Reads of object contents are checked against tableAt_, where the objects end and the offset
 * table begins. Any failure logs its reason and passes an empty result up to the caller, so no
 * partial tree is returned.
 */
#include "platform/BinaryPropertyList.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

using namespace std::chrono;

constexpr size_t kHeaderSize = 8;
constexpr size_t kTrailerSize = 32;
// Bounds the recursion so that deep nesting cannot exhaust the stack. The top object has depth 0,
// so depth 256 is still read and 257 is refused.
constexpr int kMaxDepth = 256;
// Seconds since 2001-01-01; the same epoch as the XML reader's dates.
constexpr int64_t kPlistEpoch = 978307200;
// Dates further than this from the epoch do not fit the clock's nanoseconds.
constexpr double kMaxDateSeconds = 200.0 * 365.25 * 86400.0;

// Serves one parse. It borrows both the bytes and the name, which must outlive it.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size, const std::string& name) : d_(data), size_(size), name_(name) {}

  std::optional<PlistValue> run() {
    if (size_ < kHeaderSize + kTrailerSize) return fail("is too short for a binary property list");
    // Compares the version digits too, while looksBinary() tests only the first six letters, so
    // other versions end here with their own message.
    if (std::memcmp(d_, "bplist00", kHeaderSize) != 0) return fail("is a binary property list of an unknown version");
    const uint8_t* t = d_ + size_ - kTrailerSize;
    offsetSize_ = t[6];
    refSize_ = t[7];
    const uint64_t count = be(t + 8, 8);
    const uint64_t top = be(t + 16, 8);
    const uint64_t tableAt = be(t + 24, 8);
    // be() packs at most 8 bytes into its result, and a size of 0 would cause a division by zero
    // in the checks that follow.
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
      return fail("has offset or reference sizes out of range");
    // The table must fit between tableAt and this point. The count is compared with a quotient,
    // because multiplying a huge count could overflow: 10 bytes of table with 2-byte offsets allow
    // 5 objects.
    const uint64_t tableEnd = size_ - kTrailerSize;
    // Every object takes at least one byte between the header and the table.
    if (count == 0 || tableAt < kHeaderSize || tableAt > tableEnd || count > tableAt - kHeaderSize ||
        count > (tableEnd - tableAt) / offsetSize_)
      return fail("has an object table that does not fit the file");
    if (top >= count) return fail("names a top object that does not exist");
    count_ = count;
    tableAt_ = tableAt;
    // What is built may share objects; bound it so a small file cannot
    // expand into an enormous tree.
    budget_ = 64 * size_ + (1u << 20);
    // The count has been checked against the file's size by now, so a false count cannot ask for a
    // huge allocation.
    inProgress_.assign(static_cast<size_t>(count), false);
    return object(top, 0);
  }

 private:
  // Logs where the fault is found; callers further up only pass the empty result on, so a failed
  // parse logs one line.
  std::optional<PlistValue> fail(const std::string& why) {
    logError("property list " + name_ + " " + why);
    return std::nullopt;
  }

  // Reads n bytes, most significant first: 01 02 gives 258. The caller must have checked that they
  // lie in the buffer, and n must not exceed 8.
  uint64_t be(const uint8_t* p, size_t n) const {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
  }

  // Each object costs 64, and text and data also cost their bytes. A 1000-byte file gets 1112576,
  // enough for 17384 objects at most. Comparing before subtracting keeps the unsigned budget from
  // wrapping.
  bool spend(uint64_t amount) {
    if (amount > budget_) return false;
    budget_ -= amount;
    return true;
  }

  // Where object `ref` starts; 0 when the table entry points outside the objects.
  uint64_t offsetOf(uint64_t ref) const {
    // Needs ref below count_, which object() checks first; run() has made sure that many entries
    // fit. 0 can stand for failure because no object starts inside the header.
    uint64_t at = be(d_ + tableAt_ + ref * offsetSize_, offsetSize_);
    return at >= kHeaderSize && at < tableAt_ ? at : 0;
  }

  // The length that follows a marker of low nibble 0xF: an integer object.
  bool extendedLength(uint64_t& at, uint64_t& length) {
    if (at >= tableAt_) return false;
    const uint8_t marker = d_[at++];
    // Accepts integers of 1, 2, 4 or 8 bytes. Marker 5F followed by 10 20 means 32 bytes of text,
    // and at is left on the first of them.
    if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) return false;
    const uint64_t n = uint64_t{1} << (marker & 0x0F);
    if (n > tableAt_ - at) return false;
    length = be(d_ + at, n);
    at += n;
    return true;
  }

  // True when `n` items of `itemSize` bytes from `at` lie inside the objects.
  bool fits(uint64_t at, uint64_t n, uint64_t itemSize) const {
    // The first test keeps the subtraction from wrapping, and dividing avoids an overflow in n *
    // itemSize. itemSize must not be 0.
    return at <= tableAt_ && n <= (tableAt_ - at) / itemSize;
  }

  std::optional<PlistValue> object(uint64_t ref, int depth) {
    if (depth > kMaxDepth) return fail("nests too deep");
    if (ref >= count_) return fail("refers to an object that does not exist");
    // Only containers still being read, those on the path down from the top, are marked. An object
    // shared by two containers is therefore allowed and decoded once for each reference, which is
    // what the budget limits.
    if (inProgress_[ref]) return fail("holds a container that contains itself");
    uint64_t at = offsetOf(ref);
    if (at == 0) return fail("has an object offset outside the file");
    if (!spend(64)) return fail("expands into too much data");
    // offsetOf() has placed this byte before the table. The high four bits give the kind, the low
    // four a length or size.
    const uint8_t marker = d_[at++];
    const uint8_t kind = marker >> 4;
    uint64_t length = marker & 0x0F;
    switch (kind) {
      case 0x0:
        if (marker == 0x08) return PlistValue(false);
        if (marker == 0x09) return PlistValue(true);
        return fail("holds a value of a kind the game does not read");
      case 0x1: {
        if (length > 4) return fail("holds an integer of an unknown size");
        // The low bits are a power of two: 0 means 1 byte, 3 means 8 and 4 means 16.
        const uint64_t n = uint64_t{1} << length;
        if (!fits(at, n, 1)) return fail("holds an integer that runs past the objects");
        // A 16-byte integer keeps its value in the low eight bytes.
        const uint64_t v = be(d_ + at + (n == 16 ? 8 : 0), n == 16 ? 8 : n);
        // Shorter integers are not sign-extended: a single byte FF is 255, while eight bytes of FF
        // are -1.
        return PlistValue(static_cast<int64_t>(v));
      }
      case 0x2: {
        if (length != 2 && length != 3) return fail("holds a real number of an unknown size");
        const uint64_t n = uint64_t{1} << length;
        if (!fits(at, n, 1)) return fail("holds a real number that runs past the objects");
        return PlistValue(realAt(at, n));
      }
      case 0x3: {
        if (marker != 0x33 || !fits(at, 8, 1)) return fail("holds a damaged date");
        const double s = realAt(at, 8);
        // The finite test is needed for NaN, which would pass the size comparison.
        if (!std::isfinite(s) || std::fabs(s) > kMaxDateSeconds) return fail("holds a date out of range");
        return PlistValue(
            PlistValue::Date(duration_cast<system_clock::duration>(seconds(kPlistEpoch) + duration<double>(s))));
      }
      case 0x4:
      case 0x5:
      case 0x6: {
        if (length == 0x0F && !extendedLength(at, length)) return fail("holds a damaged length");
        // For UTF-16 the length counts units, not bytes, so a length of 5 takes 10 bytes.
        const uint64_t unit = kind == 0x6 ? 2 : 1;
        if (!fits(at, length, unit)) return fail("holds data or text that runs past the objects");
        // Paid before the bytes are copied, so an object over the budget allocates nothing.
        if (!spend(length * unit)) return fail("expands into too much data");
        const uint8_t* p = d_ + at;
        if (kind == 0x4) return PlistValue(PlistValue::Data(p, p + length));
        if (kind == 0x5) return PlistValue(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(length)));
        return PlistValue(utf16(p, static_cast<size_t>(length)));
      }
      case 0xA:
      case 0xD: {
        if (length == 0x0F && !extendedLength(at, length)) return fail("holds a damaged length");
        // A dictionary holds a key and a value reference per entry, so 3 entries need 6. Doubling
        // a huge length could wrap to a small number, which is why the next line also tests length
        // itself.
        const uint64_t refs = kind == 0xD ? length * 2 : length;
        if (length > tableAt_ || !fits(at, refs, refSize_)) return fail("holds a container that runs past the objects");
        inProgress_[ref] = true;
        auto result = kind == 0xA ? array(at, length, depth) : dictionary(at, length, depth);
        // Cleared once the container is done, so another part of the tree may refer to it again.
        inProgress_[ref] = false;
        return result;
      }
      default: return fail("holds a value of a kind the game does not read");
    }
  }

  double realAt(uint64_t at, uint64_t n) const {
    const uint64_t bits = be(d_ + at, n);
    if (n == 4) {
      const auto b = static_cast<uint32_t>(bits);
      float f;
      // Copies the bits unchanged into the float; converting the integer would give a different
      // number.
      std::memcpy(&f, &b, sizeof f);
      return f;
    }
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

  // object() has checked that all of the container's references fit, so i needs no check here.
  uint64_t refAt(uint64_t at, uint64_t i) const { return be(d_ + at + i * refSize_, refSize_); }

  std::optional<PlistValue> array(uint64_t at, uint64_t n, int depth) {
    PlistValue::Array out;
    for (uint64_t i = 0; i < n; ++i) {
      auto child = object(refAt(at, i), depth + 1);
      if (!child) return std::nullopt;
      out.push_back(std::move(*child));
    }
    return PlistValue(std::move(out));
  }

  std::optional<PlistValue> dictionary(uint64_t at, uint64_t n, int depth) {
    PlistValue::Dictionary out;
    for (uint64_t i = 0; i < n; ++i) {
      auto key = object(refAt(at, i), depth + 1);
      if (!key) return std::nullopt;
      const std::string* k = key->as<std::string>();
      if (!k) return fail("has a dictionary key that is not text");
      // All keys come first and then all values: with 3 entries, key 1 is reference 1 and its
      // value is reference 4.
      auto value = object(refAt(at, n + i), depth + 1);
      if (!value) return std::nullopt;
      // A repeated key keeps the value read last.
      out[*k] = std::move(*value);
    }
    return std::optional<PlistValue>(std::in_place, std::move(out));
  }

  // Big-endian UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
  static std::string utf16(const uint8_t* p, size_t units) {
    std::string out;
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
      uint32_t c = (uint32_t{p[2 * i]} << 8) | p[2 * i + 1];
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
        const uint32_t low = (uint32_t{p[2 * i + 2]} << 8) | p[2 * i + 3];
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // Joins the ten low bits of each half: D83D DE00 gives 10000 + F400 + 200 = 1F600, in
          // hex.
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        } else {
          // The second unit is not skipped, so the next pass reads it as a character of its own.
          c = 0xFFFD;
        }
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        // Also takes a high surrogate at the very end of the text, where no partner can follow.
        c = 0xFFFD;
      }
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  }

  const uint8_t* d_;
  uint64_t size_;
  const std::string& name_;
  uint8_t offsetSize_ = 0;
  uint8_t refSize_ = 0;
  uint64_t count_ = 0;
  uint64_t tableAt_ = 0;
  uint64_t budget_ = 0;
  std::vector<bool> inProgress_;
};

}  // namespace

bool BinaryPropertyList::looksBinary(const uint8_t* data, size_t size) {
  // The size is tested first so that a shorter buffer is not read past its end.
  return size >= 6 && std::memcmp(data, "bplist", 6) == 0;
}

std::optional<PlistValue> BinaryPropertyList::read(const uint8_t* data, size_t size, const std::string& name) {
  return Reader(data, size, name).run();
}

}  // namespace platform
