#pragma once
// A small film player over FFmpeg: opens a file, decodes its video frames in
// order at the film's own rate as the caller's clock moves (advance), gives
// the frame on show as RGBA and tells when the film is over. A missing or
// broken file is a logged error and the player is at its end at once, so a
// screen that plays it simply moves on.
//
// When a playing film reaches its end the player posts
// kMoviePlaybackDidFinishNotification on the default notification centre,
// with the player (std::shared_ptr<MoviePlayer>) as the object. The post is
// handed to the main queue, so the observer may release the player.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

inline constexpr const char* kMoviePlaybackDidFinishNotification = "MoviePlaybackDidFinish";

class MoviePlayer : public std::enable_shared_from_this<MoviePlayer> {
 public:
  // Opens `path` and decodes its first frame; never null (see isFinished()).
  static std::shared_ptr<MoviePlayer> create(const std::string& path);
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;

  const std::string& path() const { return path_; }
  // False when the file could not be opened or decoded (error() says why).
  bool isOpen() const { return open_; }
  const std::string& error() const { return error_; }

  // The film's picture size in pixels and its rate in frames a second.
  int width() const { return width_; }
  int height() const { return height_; }
  double frameRate() const { return fps_; }
  // Frames the container announces (0 when it does not say).
  int64_t frameCount() const { return announcedFrames_; }

  // The clock only runs while playing.
  void play();
  void pause();
  bool isPlaying() const { return playing_; }

  // Moves the film's clock on by `seconds` (while playing) and decodes the
  // frames that came due, in order; true when the frame on show changed.
  bool advance(double seconds);
  // Decodes the next frame whatever the clock (checks and tests); false at the end.
  bool decodeNextFrame();

  // Seconds of film played.
  double position() const { return position_; }
  // The frame on show: its index from 0 (-1: none) and its RGBA pixels,
  // rows top first, width() * height() * 4 bytes.
  int frameIndex() const { return frameIndex_; }
  const std::vector<uint8_t>& frameRGBA() const { return rgba_; }
  int framesDecoded() const { return framesDecoded_; }
  // The last frame has been shown for its time, or the file could not be played.
  bool isFinished() const { return finished_; }

 private:
  struct Decoder;
  explicit MoviePlayer(std::string path);

  bool openFile();
  bool fail(const std::string& why);
  // Decodes one frame into the decoder's frame; false at the end of the stream.
  bool decodeOne();
  void convertFrame();
  void reachEnd();

  std::string path_;
  std::unique_ptr<Decoder> decoder_;
  bool open_ = false;
  std::string error_;
  int width_ = 0, height_ = 0;
  double fps_ = 0;
  int64_t announcedFrames_ = 0;

  bool playing_ = false;
  bool streamEnded_ = false;  // no frame after the one on show
  bool finished_ = false;
  bool finishPosted_ = false;
  double position_ = 0;
  int frameIndex_ = -1;
  int framesDecoded_ = 0;
  std::vector<uint8_t> rgba_;
};

}  // namespace platform
