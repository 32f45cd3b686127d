#pragma once
// The level reader: parses one world file ("world1.xml".."world6.xml") into
// an objective and a hill path per level, in document order. A world file is
// checked as it is read; a broken file or level is logged with the file name
// and the reason, and isLevelValid answers false for it so play can refuse it.
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "play/Objective.h"
#include "play/Path.h"

class DataManager {
 public:
  static constexpr int kLevelCount = 20;
  static constexpr int kMinPathPoints = 6;  // the level end is the sixth point from the end
  static constexpr float kFirstHillX = -500;
  static constexpr float kHillSpacing = 300;
  // The shipped levels have at most 128 hill points; play builds its ground
  // from every point, so a level beyond this is refused rather than played.
  static constexpr int kMaxPathPoints = 2048;
  // The shipped world files are under 50 KB; a larger file is refused unread.
  static constexpr size_t kMaxWorldFileBytes = 4u << 20;

  // Made on first use (under a lock) and kept until releaseDataManager.
  static DataManager& sharedManager();
  // Drops the shared reader; the next sharedManager makes an empty one.
  static void releaseDataManager();

  DataManager() = default;
  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

  // Reads the world file of world 1..6 into this reader (appending, as a
  // second load would). False, with a logged error, when the file is missing,
  // cannot be parsed, breaks the format or has a level that cannot be
  // played; isLevelValid then tells which levels can.
  bool loadWorldData(int world);
  // Same on a document already in memory; `fileName` names it in the log.
  bool loadWorldText(const std::string& text, const std::string& fileName);

  // Whether level 1..20 can be played: the file it came from read well and
  // its own settings and path are sound.
  bool isLevelValid(int level) const;

  // The background image name of the file, or empty.
  const std::string& getBackImageOfStage() const { return _stageBackImage; }
  const std::string& stageBackImage() const { return _stageBackImage; }
  void setStageBackImage(const std::string& name) { _stageBackImage = name; }

  int countOfObjectiveArray() const { return static_cast<int>(_objectiveArray.size()); }
  // nullptr (logged) outside the list.
  std::shared_ptr<Objective> GetObjectAtIndexOfObjectiveArray(int index) const;
  int countOfPathsArray() const { return static_cast<int>(_pathsArray.size()); }
  // nullptr (logged) outside the list.
  std::shared_ptr<Path> GetObjectAtIndexOfPathsArray(int index) const;
  const std::vector<std::shared_ptr<Objective>>& objectiveArray() const { return _objectiveArray; }
  const std::vector<std::shared_ptr<Path>>& pathsArray() const { return _pathsArray; }

  // The parser's start- and end-tag handlers; `attributes` as expat gives
  // them (name, value, ..., null).
  void didStartElement(const char* name, const char** attributes);
  void didEndElement(const char*) {}

  // How an attribute text is read: the leading decimal number after white
  // space and a sign; 0 when there is none. Empty when the number does not
  // fit (overflow) or is not finite.
  static std::optional<int> parseInteger(const char* text);
  static std::optional<float> parseFloat(const char* text);

 private:
  void levelError(std::string reason);
  void pathError(std::string reason);
  void fileError(std::string reason);
  int readInt(const char** attributes, const char* key, const char* element);
  float readFloat(const char** attributes, const char* key, const char* element);

  std::string _stageBackImage;
  int _levelNumInXml = 0;
  std::array<std::shared_ptr<Objective>, kLevelCount> objective{};
  std::vector<std::shared_ptr<Objective>> _objectiveArray;
  float _currentHillX = kFirstHillX;
  int j = 0;
  std::array<std::shared_ptr<Path>, kLevelCount> paths{};  // never filled
  std::vector<std::shared_ptr<Path>> _pathsArray;
  std::shared_ptr<Path> currentPath;

  // Checking: why each objective / path cannot be played (empty = sound),
  // side by side with the two lists.
  std::vector<std::string> objectiveErrors_;
  std::vector<std::string> pathErrors_;
  // The file being read.
  std::string fileName_;
  std::shared_ptr<Objective> current_;  // the objective of the latest "Level"
  std::string fileProblem_;             // first reason the whole file is refused
};
