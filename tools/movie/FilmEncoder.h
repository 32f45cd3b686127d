#pragma once
// Writes frames of one size into an MP4 file with libavcodec's built-in
// "mpeg4" encoder. Everything that could vary between runs (threads,
// version strings, creation times) is pinned, so the same frames always
// give the same bytes.
#include <cstdint>
#include <string>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace movie {

class FilmEncoder {
 public:
  FilmEncoder() = default;
  ~FilmEncoder();
  FilmEncoder(const FilmEncoder&) = delete;
  FilmEncoder& operator=(const FilmEncoder&) = delete;

  // Opens `path` for a film of width x height pixels at `fps` frames a second.
  // False with `error()` set when the encoder or the file cannot be opened.
  bool open(const std::string& path, int width, int height, int fps);
  // One frame of cairo ARGB32 pixels (premultiplied, opaque here), `stride` bytes a row.
  bool addFrame(const uint8_t* argb, int stride);
  // Flushes the encoder and writes the file's index; false on a write error.
  bool finish();

  const std::string& error() const { return error_; }
  int framesWritten() const { return frames_; }

 private:
  bool fail(const std::string& what, int averror);
  bool send(AVFrame* frame);
  void close();

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int width_ = 0, height_ = 0;
  int frames_ = 0;
  bool headerWritten_ = false;
  std::string error_;
};

}  // namespace movie
