/*
 * Turns the bytes of a strings file into a map of keys to texts and answers lookups from the
 * loaded tables. parse() picks the encoding by the byte-order mark, brings the text to UTF-8 and
 * lets Parser read it entry by entry. Lookups hold mutex_ while tableLocked() loads a table on the
 * first request for it; the outcome, even a missing table, is kept until reset().
 */
#include "platform/StringTable.h"

#include <cctype>

#include "platform/Bundle.h"
#include "platform/Log.h"

namespace platform {
namespace {

// Writes one code point as one to four bytes; values past U+10FFFF and surrogates become U+FFFD.
// For example 0x20AC takes the three-byte branch: 0xE0|2, 0x80|2, 0x80|0x2C, giving E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// `start` is where the text begins after the byte-order mark. An odd byte at the end is dropped,
// since the loop needs two bytes for a unit.
std::string utf16ToUtf8(const std::vector<uint8_t>& b, size_t start, bool bigEndian) {
  std::string out;
  out.reserve(b.size() / 2);
  auto unit = [&](size_t i) -> uint32_t {
    return bigEndian ? (uint32_t(b[i]) << 8) | b[i + 1] : (uint32_t(b[i + 1]) << 8) | b[i];
  };
  for (size_t i = start; i + 1 < b.size(); i += 2) {
    uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
      uint32_t lo = unit(i + 2);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        // Each half of the pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600. The extra step below skips the second half.
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        i += 2;
        continue;
      }
    }
    appendUtf8(out, u);  // a lone surrogate becomes U+FFFD
  }
  return out;
}

// The cast matters because isalnum is undefined for negative values, which bytes of UTF-8 text can
// be where char is signed.
bool isUnquotedChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' || c == ':' || c == '/' ||
         c == '-';
}

// A recursive-descent reader over the text; errors carry the line.
class Parser {
 public:
  Parser(const std::string& text, const std::string& name) : s_(text), name_(name) {}

  // Reads to the end of the text and returns the entries that were good. A key that comes twice
  // keeps its last value, and an unterminated comment between entries ends the reading with what
  // was found so far.
  std::map<std::string, std::string> run(bool& clean) {
    std::map<std::string, std::string> out;
    clean = true;
    for (;;) {
      if (!skipBlank()) {
        fail("unterminated comment");
        clean = false;
        break;
      }
      if (pos_ >= s_.size()) break;
      size_t entryStart = pos_;
      int entryLine = line_;
      std::string key, value, why;
      if (entry(key, value, why)) {
        out[key] = value;
        continue;
      }
      clean = false;
      // entry() may have moved line_ on through several lines; the error names the line where the
      // entry began.
      line_ = entryLine;
      fail(why);
      // Go on at the line after the one where the bad entry began.
      size_t nl = s_.find('\n', entryStart);
      if (nl == std::string::npos) break;
      // Going back to the entry's first line, however far entry() read, lets the entries after an
      // unclosed quote still be found.
      pos_ = nl + 1;
      line_ = entryLine + 1;
    }
    return out;
  }

 private:
  void fail(const std::string& why) {
    logError("strings file " + name_ + ", line " + std::to_string(line_) + ": " + why);
  }

  // Skips white space and comments; false on a comment that never ends.
  bool skipBlank() {
    while (pos_ < s_.size()) {
      char c = s_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
        while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
      } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
        size_t end = s_.find("*/", pos_ + 2);
        if (end == std::string::npos) return false;
        // Line breaks inside the comment count too, or later errors would name the wrong line.
        for (size_t i = pos_; i < end; ++i) line_ += s_[i] == '\n';
        pos_ = end + 2;
      } else {
        break;
      }
    }
    return true;
  }

  // Reads one entry up to and including its semicolon. On false, `why` holds the reason and pos_
  // may be anywhere, so run() must set the position again.
  bool entry(std::string& key, std::string& value, std::string& why) {
    if (!string(key, why)) return false;
    if (!skipBlank()) return (why = "unterminated comment", false);
    if (pos_ < s_.size() && s_[pos_] == ';') {  // "key"; stands for "key" = "key";
      ++pos_;
      value = key;
      return true;
    }
    if (pos_ >= s_.size() || s_[pos_] != '=') return (why = "expected '=' after the key", false);
    ++pos_;
    if (!skipBlank()) return (why = "unterminated comment", false);
    if (!string(value, why)) return false;
    if (!skipBlank()) return (why = "unterminated comment", false);
    if (pos_ >= s_.size() || s_[pos_] != ';') return (why = "expected ';' after the value", false);
    ++pos_;
    return true;
  }

  // Reads a quoted text with its escapes, or a bare word of the characters isUnquotedChar()
  // accepts. A quoted text may run over several lines and may be empty; a bare word may not be
  // empty.
  bool string(std::string& out, std::string& why) {
    out.clear();
    if (pos_ >= s_.size()) return (why = "unexpected end of file", false);
    if (s_[pos_] != '"') {
      while (pos_ < s_.size() && isUnquotedChar(s_[pos_])) out += s_[pos_++];
      if (out.empty()) return (why = std::string("unexpected character '") + s_[pos_] + "'", false);
      return true;
    }
    ++pos_;
    while (pos_ < s_.size()) {
      char c = s_[pos_++];
      if (c == '"') return true;
      if (c == '\n') ++line_;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= s_.size()) break;
      char e = s_[pos_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'U':
        case 'u': {
          uint32_t u = 0;
          if (!hex4(u)) return (why = "bad \\U escape", false);
          // A UTF-16 pair written as two escapes makes one character.
          if (u >= 0xD800 && u <= 0xDBFF && pos_ + 1 < s_.size() && s_[pos_] == '\\' &&
              (s_[pos_ + 1] == 'U' || s_[pos_ + 1] == 'u')) {
            // If no low surrogate follows, the position returns to the second backslash so that
            // escape is read by itself, and the lone first half becomes U+FFFD.
            size_t save = pos_;
            pos_ += 2;
            uint32_t lo = 0;
            if (hex4(lo) && lo >= 0xDC00 && lo <= 0xDFFF) {
              u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
            } else {
              pos_ = save;
            }
          }
          appendUtf8(out, u);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {  // octal, up to three digits
            uint32_t v = static_cast<uint32_t>(e - '0');
            for (int k = 0; k < 2 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++k)
              v = v * 8 + static_cast<uint32_t>(s_[pos_++] - '0');
            // The octal number is a code point, not a raw byte: \351 is 3*64 + 5*8 + 1 = 233 and
            // comes out as the two bytes of U+00E9.
            appendUtf8(out, v);
          } else {
            if (e == '\n') ++line_;
            out += e;  // \" \\ \' and anything else stand for themselves
          }
      }
    }
    return (why = "unterminated string", false);
  }

  // Reads exactly four hexadecimal digits and moves pos_ only when all four are good.
  bool hex4(uint32_t& v) {
    if (pos_ + 4 > s_.size()) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) {
      char h = s_[pos_ + k];
      int d = std::isdigit(static_cast<unsigned char>(h)) ? h - '0'
              : (h >= 'a' && h <= 'f')                    ? h - 'a' + 10
              : (h >= 'A' && h <= 'F')                    ? h - 'A' + 10
                                                          : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<uint32_t>(d);
    }
    pos_ += 4;
    return true;
  }

  // Held by reference, so the text must outlive the parser; parse() keeps it in a local for that
  // time.
  const std::string& s_;
  std::string name_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

StringTable& StringTable::shared() {
  static StringTable t;
  return t;
}

std::map<std::string, std::string> StringTable::parse(const std::vector<uint8_t>& bytes, const std::string& name,
                                                      bool* clean) {
  std::string text;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    text = utf16ToUtf8(bytes, 2, false);
  } else if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    text = utf16ToUtf8(bytes, 2, true);
  } else {
    // A UTF-8 mark is skipped, since it would otherwise be read as the first characters of the
    // first key.
    size_t start = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    text.assign(bytes.begin() + static_cast<long>(start), bytes.end());
  }
  bool ok = true;
  auto out = Parser(text, name).run(ok);
  if (clean) *clean = ok;
  return out;
}

// The caller must hold mutex_, and may use the pointer only while it does: reset() destroys the
// tables. Null means the table is missing or could not be read.
const std::map<std::string, std::string>* StringTable::tableLocked(const std::string& table) {
  auto it = tables_.find(table);
  if (it == tables_.end()) {
    std::string file = table + ".strings";
    std::optional<std::map<std::string, std::string>> loaded;
    if (Bundle::mainBundle().findResource(file).empty()) {
      logError("string table " + file + " is missing; texts fall back to their defaults");
    } else if (auto bytes = Bundle::mainBundle().readResource(file)) {
      loaded = parse(*bytes, file);
    }
    it = tables_.emplace(table, std::move(loaded)).first;  // a missing table is logged once
  }
  return it->second ? &*it->second : nullptr;
}

std::string StringTable::localizedString(const std::string& key, const std::string& table,
                                         const std::string& defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto* t = tableLocked(table.empty() ? "Localizable" : table);
  if (t) {
    auto it = t->find(key);
    // A key that is present with an empty text answers that empty text, not the default.
    if (it != t->end()) return it->second;
  }
  return defaultValue.empty() ? key : defaultValue;
}

void StringTable::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  tables_.clear();
}

}  // namespace platform
