#include "platform/Script.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "platform/BoundedFile.h"
#include "platform/Log.h"

namespace platform {
namespace {

std::vector<std::string> splitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The number must fill the whole word: "12px" stops at the p and is refused. "1e999" fails on
// ERANGE, "nan" and "inf" on isfinite. `out` is untouched on failure.
bool parseFloat(const std::string& s, float& out) {
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
  out = static_cast<float>(v);
  return true;
}

// Nine digits at most, so the largest value, 999999999, fits an int and atoi cannot overflow.
// Signs are refused; 0 is allowed.
bool parseFrames(const std::string& s, int& out) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::atoi(s.c_str());
  return true;
}

// These names become Key commands; "space" and single characters become Text.
const std::set<std::string>& namedKeys() {
  static const std::set<std::string> k = {"escape", "return", "backspace", "tab", "left", "right", "up", "down"};
  return k;
}

// Every white-space character the word split skips counts as blank here
// too, so a line of only a vertical tab or form feed is a blank line.
constexpr const char* kBlanks = " \t\r\n\v\f";

// Also drops the carriage return of a CRLF file: "  wait 5\r" becomes "wait 5".
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<Script> Script::parse(const std::string& text, const std::string& fileName) {
  Script script;
  bool ok = true;
  bool touchDown = false;  // to refuse an up without a down, and the like
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    // Only logs and marks the script as failed. The caller must still `continue`, or the bad
    // command would be stored.
    auto bad = [&](const std::string& why) {
      logError(fileName + ":" + std::to_string(lineNo) + ": " + why + " (\"" + line + "\")");
      ok = false;
    };
    std::vector<std::string> w = splitWords(line);
    if (w.empty()) continue;
    const std::string& cmd = w[0];
    ScriptCommand c;
    c.line = lineNo;
    if (cmd == "wait") {
      if (w.size() != 2 || !parseFrames(w[1], c.frames)) {
        bad("wait needs a whole number of frames");
        continue;
      }
      c.kind = ScriptCommand::Kind::Wait;
      script.commands_.push_back(c);
    } else if (cmd == "down" || cmd == "move" || cmd == "tap") {
      if (w.size() != 3 || !parseFloat(w[1], c.x) || !parseFloat(w[2], c.y)) {
        bad(cmd + " needs two numbers X Y");
        continue;
      }
      if (cmd == "move") {
        if (!touchDown) {
          bad("move without a touch down");
          continue;
        }
        c.kind = ScriptCommand::Kind::Move;
        script.commands_.push_back(c);
        continue;
      }
      // Down and tap both begin a touch, and only one may be down at a time.
      if (touchDown) {
        bad(cmd + " while a touch is already down");
        continue;
      }
      c.kind = ScriptCommand::Kind::Down;
      script.commands_.push_back(c);
      // The tap's own Up follows at once, so touchDown stays false: "tap 10 20" becomes Down at
      // 10,20, Wait 1, Up. All three carry the same line number.
      if (cmd == "tap") {
        ScriptCommand wait;
        wait.kind = ScriptCommand::Kind::Wait;
        wait.frames = 1;
        wait.line = lineNo;
        ScriptCommand up;
        up.kind = ScriptCommand::Kind::Up;
        up.line = lineNo;
        script.commands_.push_back(wait);
        script.commands_.push_back(up);
      } else {
        touchDown = true;
      }
    } else if (cmd == "up") {
      if (w.size() != 1) {
        bad("up takes nothing after it");
        continue;
      }
      if (!touchDown) {
        bad("up without a touch down");
        continue;
      }
      touchDown = false;
      c.kind = ScriptCommand::Kind::Up;
      script.commands_.push_back(c);
    } else if (cmd == "key") {
      if (w.size() != 2) {
        bad("key needs one name");
        continue;
      }
      const std::string& name = w[1];
      if (namedKeys().count(name)) {
        c.kind = ScriptCommand::Kind::Key;
        c.text = name;
      } else if (name == "space") {
        c.kind = ScriptCommand::Kind::Text;
        c.text = " ";
      } else if (name.size() == 1 && name[0] > ' ' && name[0] < 127) {
        // Accepts the codes 33 to 126. A blank cannot arrive as a word, hence the name "space",
        // and a character of several UTF-8 bytes fails the size test.
        c.kind = ScriptCommand::Kind::Text;
        c.text = name;
      } else {
        bad("unknown key '" + name + "'");
        continue;
      }
      script.commands_.push_back(c);
    } else if (cmd == "screenshot") {
      // Taken from the line and not from the words, so a name may hold blanks: "screenshot my
      // shot.png" gives "my shot.png".
      std::string path = trim(line.substr(cmd.size()));
      if (path.empty()) {
        bad("screenshot needs a file name");
        continue;
      }
      c.kind = ScriptCommand::Kind::Screenshot;
      c.text = path;
      script.commands_.push_back(c);
    } else if (cmd == "background" || cmd == "foreground" || cmd == "quit") {
      if (w.size() != 1) {
        bad(cmd + " takes nothing after it");
        continue;
      }
      c.kind = cmd == "background"   ? ScriptCommand::Kind::Background
               : cmd == "foreground" ? ScriptCommand::Kind::Foreground
                                     : ScriptCommand::Kind::Quit;
      script.commands_.push_back(c);
    } else {
      bad("unknown command '" + cmd + "'");
    }
  }
  if (!ok) {
    logError("script " + fileName + " refused: it has malformed lines");
    return std::nullopt;
  }
  return script;
}

std::optional<Script> Script::load(const std::string& path, bool* fileRefused) {
  if (fileRefused) *fileRefused = false;
  std::string text, why;
  if (BoundedFile::read(path, BoundedFile::kScriptLimit, text, why) != BoundedFile::Status::Ok) {
    logError("cannot read the script: " + why);
    if (fileRefused) *fileRefused = true;
    return std::nullopt;
  }
  return parse(text, path);
}

}  // namespace platform
