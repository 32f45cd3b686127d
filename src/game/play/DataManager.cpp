/*
 * Reads a world's XML into a list of objectives and a list of hill paths, each with a list of
 * error texts kept in step with it. loadWorldData() finds and reads the file, and loadWorldText()
 * runs Expat, whose callbacks come back to didStartElement() to append entries and fill the newest
 * one. A bad value doesn't stop the parse: it is noted against its level or path, read as 0, and
 * makes the load answer false at the end. Level and path belong together by position. Loads append
 * to the lists, so isLevelValid() speaks for a world only if that world was loaded into an empty
 * manager.
 */
#include "play/DataManager.h"

#include <expat.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/BoundedFile.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/SharedInstance.h"

namespace {
using Shared = platform::SharedInstance<DataManager, platform::Sharing::AnyThread>;
}

DataManager& DataManager::sharedManager() { return Shared::get(); }
void DataManager::releaseDataManager() { Shared::release(); }

namespace {

// Expat passes names and values in turn, ended by a null, so the names sit at even places. A
// missing attribute answers null, which the number parsers read as 0 and not as an error.
const char* attribute(const char** atts, const char* key) {
  for (int i = 0; atts && atts[i]; i += 2)
    if (std::strcmp(atts[i], key) == 0) return atts[i + 1];
  return nullptr;
}

// Skips white space and one sign, telling whether it was a minus.
const char* skipToDigits(const char* p, bool& negative) {
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  // Set on every path, which lets callers declare their flag without a value.
  negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  return p;
}

// What the parser's callbacks get: the reader, and the parser to stop.
struct ParseContext {
  // Lives on the stack of loadWorldText(), which is enough because the callbacks run only inside
  // its XML_Parse call.
  DataManager* reader;
  XML_Parser parser;
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** atts) {
  static_cast<ParseContext*>(data)->reader->didStartElement(name, atts);
}

void XMLCALL onEnd(void* data, const XML_Char* name) { static_cast<ParseContext*>(data)->reader->didEndElement(name); }

// A document type could declare entities: the level files have none, so one
// stops the parse rather than letting entity expansion run.
void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  // XML_FALSE makes the stop final: XML_Parse fails with XML_ERROR_ABORTED, which loadWorldText()
  // turns into its own message.
  XML_StopParser(static_cast<ParseContext*>(data)->parser, XML_FALSE);
}

}  // namespace

// Reads the leading digits and ignores what follows: "12abc" gives 12, while "abc" and null give
// 0. Empty is answered only when the number doesn't fit an int.
std::optional<int> DataManager::parseInteger(const char* text) {
  if (!text) return 0;
  bool negative;
  const char* p = skipToDigits(text, negative);
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Lets 2147483648 through because with a minus it is a valid INT_MIN; without one, the range
    // test below refuses it. Stopping here also keeps a long row of digits from overflowing the
    // wider type.
    if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT_MAX || value < INT_MIN) return std::nullopt;
  return static_cast<int>(value);
}

// Follows the same rules as parseInteger(): null or no number gives 0, trailing text is ignored,
// and empty means the value can't be held as a finite float.
std::optional<float> DataManager::parseFloat(const char* text) {
  if (!text) return 0.0f;
  bool negative;
  const char* p = skipToDigits(text, negative);
  // from_chars takes a minus of its own, so without this "--5" would be read as -5 and then turned
  // into 5.
  if (*p == '+' || *p == '-') return 0.0f;  // a second sign: no number
  const char* end = p + std::strlen(p);
  float value = 0;
  auto [ptr, ec] = std::from_chars(p, end, value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) return std::nullopt;
  if (ec != std::errc()) return 0.0f;  // no leading number
  // from_chars also accepts the spellings of infinity and not-a-number, and these must not reach a
  // hill's height.
  if (!std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

// Notes the reason against the level read last. The slot keeps the first reason and later ones are
// only logged. The number in the log is the level's place in the list, not its "number" attribute.
void DataManager::levelError(std::string reason) {
  if (objectiveErrors_.empty()) return;
  std::string& slot = objectiveErrors_.back();
  const std::string level = "level " + std::to_string(objectiveErrors_.size());
  platform::logError("DataManager: " + fileName_ + ", " + level + ": " + reason);
  if (slot.empty()) slot = std::move(reason);
}

// The counterpart of levelError() for the hill path read last.
void DataManager::pathError(std::string reason) {
  if (pathErrors_.empty()) return;
  std::string& slot = pathErrors_.back();
  const std::string path = "hills " + std::to_string(pathErrors_.size());
  platform::logError("DataManager: " + fileName_ + ", " + path + ": " + reason);
  if (slot.empty()) slot = std::move(reason);
}

// For problems that belong to no single level. The first one is kept, and loadWorldText() later
// copies it to the file's levels and paths that have no error of their own.
void DataManager::fileError(std::string reason) {
  platform::logError("DataManager: " + fileName_ + ": " + reason);
  if (fileProblem_.empty()) fileProblem_ = std::move(reason);
}

// Whether the text, after blanks and a sign, spells infinity or not-a-number.
static bool spellsNonFinite(const char* text) {
  // Needed because parseInteger() finds no digits in "inf" or "nan" and would quietly answer 0.
  if (!text) return false;
  bool negative;
  const char* p = skipToDigits(text, negative);
  // Compares the beginning only, in any letter case, so "Infinity" matches too. The end of a
  // shorter text differs from the word's letter there, so reading stops in time.
  auto starts = [p](const char* word) {
    for (size_t i = 0; word[i]; ++i)
      if (std::tolower(static_cast<unsigned char>(p[i])) != word[i]) return false;
    return true;
  };
  return starts("inf") || starts("nan");
}

// Every level setting is a count, a speed or a target: none may be negative.
int DataManager::readInt(const char** atts, const char* key, const char* element) {
  const char* text = attribute(atts, key);
  const std::string what = std::string("\"") + element + "\" \"" + key + "\"";
  // The messages below join text to a string, which a null would break. A missing attribute never
  // gets that far: it isn't non-finite, and it parses as 0.
  if (spellsNonFinite(text)) {
    levelError(what + " is not a finite number: \"" + text + "\"");
    return 0;
  }
  auto v = parseInteger(text);
  if (!v) {
    levelError(what + " does not fit an integer: \"" + text + "\"");
    return 0;
  }
  if (*v < 0) {
    levelError(what + " is negative: \"" + text + "\"");
    return 0;
  }
  return *v;
}

// Unlike readInt(), this allows negative values, and it notes its errors against the hill path and
// not the level.
float DataManager::readFloat(const char** atts, const char* key, const char* element) {
  const char* text = attribute(atts, key);
  auto v = parseFloat(text);
  if (!v) {
    pathError(std::string("\"") + element + "\" \"" + key + "\" is not a finite number: \"" + text + "\"");
    return 0;
  }
  return *v;
}

void DataManager::didStartElement(const char* name, const char** atts) {
  const std::string n = name;
  const bool setting = n == "chaser" || n == "spikes" || n == "amountOfCoins" || n == "ranking";
  // loadWorldText() clears current_ before each file, so a stray setting can't change the last
  // level of an earlier one.
  if (setting && !current_) {
    // A setting that belongs to no level means the file is not what the
    // game wrote: refuse it rather than guess which level it was meant for.
    fileError("\"" + n + "\" comes before the first \"Level\"");
    return;
  }
  if (n == "background") {
    const char* image = attribute(atts, "image");
    _stageBackImage = image ? image : "";
  } else if (n == "Level") {
    auto made = std::make_shared<Objective>();
    _objectiveArray.push_back(made);
    // Pushed together with the objective so that one index fits both lists; the hill paths below
    // do the same.
    objectiveErrors_.emplace_back();
    // Set before the number is checked, so the settings of a wrongly numbered level go to that
    // level and not to the one before it.
    current_ = made;
    const char* text = attribute(atts, "number");
    auto number = parseInteger(text);
    _levelNumInXml = number.value_or(0);
    // A missing number reads as 0 and is refused here as well.
    if (!number || *number < 1 || *number > kLevelCount) {
      levelError(std::string("\"Level\" \"number\" is not 1..20: \"") + (text ? text : "") + "\"");
      return;
    }
    // This table goes by the level's number, while _objectiveArray goes by the order in the file.
    // If a number comes twice, the later level takes the place here and the list keeps both.
    objective[static_cast<size_t>(*number - 1)] = made;
  } else if (n == "chaser") {
    current_->setChaserSpeed(readInt(atts, "speed", "chaser"));
    current_->setChaserSpeedIncrease(readInt(atts, "speedincrease", "chaser"));
  } else if (n == "spikes") {
    current_->setNumOfSpikes(readInt(atts, "count", "spikes"));
  } else if (n == "amountOfCoins") {
    current_->setAmountOfCoins(readInt(atts, "count", "amountOfCoins"));
  } else if (n == "ranking") {
    current_->setTimeForRanking(readInt(atts, "time", "ranking"));
    current_->setCoinForRanking(readInt(atts, "coins", "ranking"));
  } else if (n == "Hills") {
    // Each path starts again at the same x.
    _currentHillX = kFirstHillX;
    currentPath = std::make_shared<Path>();
    _pathsArray.push_back(currentPath);
    pathErrors_.emplace_back();
  } else if (n == "Hill") {
    if (!currentPath) {
      platform::logWarning("DataManager: " + fileName_ + ": a \"Hill\" before the first \"Hills\" is skipped");
      return;
    }
    // Points over the limit are dropped. The count then stays at the limit, so it is the test for
    // an empty error slot that keeps this to one message per path.
    if (currentPath->getPathPointCount() >= kMaxPathPoints) {
      if (currentPath->getPathPointCount() == kMaxPathPoints && pathErrors_.back().empty())
        pathError("more than " + std::to_string(kMaxPathPoints) + " hill points (play holds at most " +
                  std::to_string(kMaxPathPoints) + ")");
      return;
    }
    const float y = readFloat(atts, "y", "Hill");
    // A height that couldn't be read is still added, as 0, so the points after it keep their
    // places.
    currentPath->addPoint(PathPoint(_currentHillX, y));
    ++j;
    // The file gives only heights; x comes from the order. The third point of a path lies at
    // kFirstHillX plus two spacings.
    _currentHillX += kHillSpacing;
  }
}

static std::string tooLarge(uintmax_t size) {
  return "is " + std::to_string(size) + " bytes, over the " + std::to_string(DataManager::kMaxWorldFileBytes) +
         " bytes a world file may have";
}

bool DataManager::loadWorldData(int world) {
  const std::string name = "world" + std::to_string(world);
  if (world < 1 || world > 6) {
    platform::logError("DataManager: there is no world " + std::to_string(world) + " (worlds are 1..6)");
    return false;
  }
  const std::string path = platform::Bundle::mainBundle().pathForResource(name, "xml");
  std::string text, why;
  // An empty path means the bundle has no such file, so no read is tried.
  const auto status = path.empty() ? platform::BoundedFile::Status::Missing
                                   : platform::BoundedFile::read(path, kMaxWorldFileBytes, text, why);
  if (status == platform::BoundedFile::Status::TooLarge) {
    // With an error code, file_size reports a failure through it and doesn't throw.
    std::error_code ec;
    // loadWorldText(), which normally sets the name, isn't reached on this path, and fileError()
    // puts the name in its message.
    fileName_ = name + ".xml";
    fileError(tooLarge(std::filesystem::file_size(path, ec)));
    return false;
  }
  if (status != platform::BoundedFile::Status::Ok) {
    platform::logError("DataManager: " + name + ".xml: the world file is missing or unreadable");
    return false;
  }
  return loadWorldText(text, name + ".xml");
}

bool DataManager::loadWorldText(const std::string& text, const std::string& fileName) {
  // Only the state of a single file is cleared here; the lists keep what earlier loads added.
  fileName_ = fileName;
  fileProblem_.clear();
  current_.reset();
  currentPath.reset();
  // Checked again because text can be handed to this method directly, without the limited read.
  if (text.size() > kMaxWorldFileBytes) {
    fileError(tooLarge(text.size()));
    return false;
  }
  // Marks where this file's entries begin, so the checks below leave those of earlier loads alone.
  const size_t firstObjective = _objectiveArray.size();
  const size_t firstPath = _pathsArray.size();

  XML_Parser parser = XML_ParserCreate(nullptr);  // no namespace processing
  if (!parser) {
    fileError("no XML parser");
    return false;
  }
  ParseContext context{this, parser};
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetUserData(parser, &context);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetStartDoctypeDeclHandler(parser, onDoctype);
  // XML_Parse takes its length as an int, so the size is tested before the cast. XML_TRUE says
  // this is the whole document, which makes a text that is cut short an error.
  const bool parsed = text.size() <= static_cast<size_t>(INT_MAX) &&
                      XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
  if (!parsed) {
    // The code and the line number must be read before the parser is freed.
    const XML_Error code = XML_GetErrorCode(parser);
    const std::string why = code == XML_ERROR_ABORTED ? std::string("a document type declaration is not allowed")
                                                      : std::string(XML_ErrorString(code));
    fileError("not readable XML (" + why + " at line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ")");
  }
  XML_ParserFree(parser);

  const size_t levels = _objectiveArray.size() - firstObjective;
  const size_t hills = _pathsArray.size() - firstPath;
  // Counted only after a full parse; a broken one has its own reason, and its counts would mean
  // nothing.
  if (parsed && levels != kLevelCount)
    fileError("holds " + std::to_string(levels) + " \"Level\" elements instead of 20");
  if (parsed && hills != kLevelCount) fileError("holds " + std::to_string(hills) + " \"Hills\" elements instead of 20");
  for (size_t i = firstPath; i < _pathsArray.size(); ++i) {
    const int count = _pathsArray[i]->getPathPointCount();
    if (count < kMinPathPoints && pathErrors_[i].empty()) {
      // Written straight into the slot because pathError() reaches only the last path.
      pathErrors_[i] = "a path of " + std::to_string(count) + " hill points (at least 6 needed)";
      platform::logError("DataManager: " + fileName_ + ", hills " + std::to_string(i - firstPath + 1) + ": " +
                         pathErrors_[i]);
    }
  }
  // A problem with the file spoils all of its entries, so isLevelValid() refuses even those that
  // read well. Reasons already noted for a level or path stay.
  if (!fileProblem_.empty()) {
    for (size_t i = firstObjective; i < objectiveErrors_.size(); ++i)
      if (objectiveErrors_[i].empty()) objectiveErrors_[i] = fileProblem_;
    for (size_t i = firstPath; i < pathErrors_.size(); ++i)
      if (pathErrors_[i].empty()) pathErrors_[i] = fileProblem_;
  }
  current_.reset();
  if (!fileProblem_.empty()) return false;
  // Reached only when this file gave as many levels as paths, so one index serves both lists,
  // provided they were equally long before the load.
  for (size_t i = firstObjective; i < objectiveErrors_.size(); ++i)
    if (!objectiveErrors_[i].empty() || !pathErrors_[i].empty()) return false;
  return true;
}

bool DataManager::isLevelValid(int level) const {
  if (level < 1 || level > kLevelCount) return false;
  const size_t i = static_cast<size_t>(level - 1);
  // The error lists grow together with the lists they describe, so the two size tests cover all
  // four lookups.
  return i < _objectiveArray.size() && i < _pathsArray.size() && objectiveErrors_[i].empty() && pathErrors_[i].empty();
}

std::shared_ptr<Objective> DataManager::GetObjectAtIndexOfObjectiveArray(int index) const {
  // Takes an index from 0, while isLevelValid() takes a level from 1: level 5 is index 4. An index
  // outside the list is logged and answered with null, so callers must check.
  if (index < 0 || index >= countOfObjectiveArray()) {
    platform::logError("DataManager: no objective at " + std::to_string(index) + " (" +
                       std::to_string(countOfObjectiveArray()) + " read)");
    return nullptr;
  }
  return _objectiveArray[static_cast<size_t>(index)];
}

std::shared_ptr<Path> DataManager::GetObjectAtIndexOfPathsArray(int index) const {
  // The same rule as for objectives; the path at an index goes with the objective at that index.
  if (index < 0 || index >= countOfPathsArray()) {
    platform::logError("DataManager: no hill path at " + std::to_string(index) + " (" +
                       std::to_string(countOfPathsArray()) + " read)");
    return nullptr;
  }
  return _pathsArray[static_cast<size_t>(index)];
}
