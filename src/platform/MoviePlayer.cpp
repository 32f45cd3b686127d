#include "platform/MoviePlayer.h"

#include <cmath>
#include <cstdarg>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/SharedLibrary.h"

namespace platform {

namespace {
// FFmpeg and the dozens of codec libraries behind it are opened when the
// first film is, not at start-up. These pointers, named as the functions,
// are found before the global declarations by the calls below; they are
// set once by loadFfmpeg() and no call is made before it succeeds.
#define QUIMBLE_FFMPEG_FUNCTIONS(X)        \
  X(format, avformat_open_input)           \
  X(format, avformat_find_stream_info)     \
  X(format, av_find_best_stream)           \
  X(format, av_guess_frame_rate)           \
  X(format, av_read_frame)                 \
  X(format, avformat_close_input)          \
  X(format, avcodec_alloc_context3)        \
  X(format, avcodec_parameters_to_context) \
  X(format, avcodec_open2)                 \
  X(format, avcodec_receive_frame)         \
  X(format, avcodec_send_packet)           \
  X(format, avcodec_free_context)          \
  X(format, av_packet_alloc)               \
  X(format, av_packet_unref)               \
  X(format, av_packet_free)                \
  X(format, av_frame_alloc)                \
  X(format, av_frame_unref)                \
  X(format, av_frame_move_ref)             \
  X(format, av_frame_free)                 \
  X(format, av_strerror)                   \
  X(format, av_log_set_callback)           \
  X(format, av_log_format_line2)           \
  X(scale, sws_getCachedContext)           \
  X(scale, sws_scale)                      \
  X(scale, sws_freeContext)

#define QUIMBLE_DECLARE(lib, fn) decltype(&::fn) fn = nullptr;
QUIMBLE_FFMPEG_FUNCTIONS(QUIMBLE_DECLARE)
#undef QUIMBLE_DECLARE

void ffmpegLog(void* avcl, int level, const char* fmt, va_list args);

// True once FFmpeg is there; `why` says what was missing otherwise.
bool loadFfmpeg(std::string& why) {
  static LoadOnce once;
  return once(why, [](std::string& error) {
    static SharedLibrary format, scale;
    // The sonames of the FFmpeg the game was built against.
    if (!format.open({"libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)}) ||
        !scale.open({"libswscale.so." + std::to_string(LIBSWSCALE_VERSION_MAJOR)})) {
      error = format.isOpen() ? scale.error() : format.error();
      return false;
    }
    bool all = true;
#define QUIMBLE_BIND(lib, fn) all = all && lib.bind(fn, #fn);
    QUIMBLE_FFMPEG_FUNCTIONS(QUIMBLE_BIND)
#undef QUIMBLE_BIND
    if (!all) {
      error = format.error().empty() ? scale.error() : format.error();
      return false;
    }
    av_log_set_callback(ffmpegLog);
    return true;
  });
}

// Larger pictures than this are taken for a damaged header.
constexpr int kMaxSide = 8192;
// Frame times are sums of ticks; this keeps 60 ticks of 1/60 s at one second.
constexpr double kTimeSlack = 1e-6;
constexpr double kFallbackFps = 24;

std::string averror(int rc) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(rc, buf, sizeof buf);
  return buf;
}

// FFmpeg's own complaints go to the game's log rather than straight to stderr.
void ffmpegLog(void* avcl, int level, const char* fmt, va_list args) {
  if (level > AV_LOG_ERROR) return;
  char line[512];
  int prefix = 1;
  av_log_format_line2(avcl, level, fmt, args, line, sizeof line, &prefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) logWarning("ffmpeg: " + text);
}
}  // namespace

struct MoviePlayer::Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* decoded = nullptr;  // what the decoder hands out
  AVFrame* shown = nullptr;    // the last frame taken, kept for conversion
  int stream = -1;
  bool demuxEnded = false;

  ~Decoder() {
    sws_freeContext(sws);
    av_frame_free(&decoded);
    av_frame_free(&shown);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

std::shared_ptr<MoviePlayer> MoviePlayer::create(const std::string& path) {
  std::shared_ptr<MoviePlayer> player(new MoviePlayer(path));
  player->open_ = player->openFile();
  if (!player->open_) {
    player->decoder_.reset();
    player->finished_ = true;
    player->streamEnded_ = true;
  }
  return player;
}

MoviePlayer::MoviePlayer(std::string path) : path_(std::move(path)) {}

MoviePlayer::~MoviePlayer() = default;

bool MoviePlayer::fail(const std::string& why) {
  error_ = why;
  logError("movie " + path_ + ": " + why);
  return false;
}

bool MoviePlayer::openFile() {
  if (path_.empty()) return fail("no film file given");
  std::string why;
  if (!loadFfmpeg(why)) return fail("the film decoder cannot be loaded: " + why);
  decoder_ = std::make_unique<Decoder>();
  Decoder& d = *decoder_;
  int rc = avformat_open_input(&d.format, path_.c_str(), nullptr, nullptr);
  if (rc < 0) return fail("cannot open: " + averror(rc));
  rc = avformat_find_stream_info(d.format, nullptr);
  if (rc < 0) return fail("cannot read the film's streams: " + averror(rc));
  const AVCodec* codec = nullptr;
  d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (d.stream < 0 || !codec) return fail("no video stream that can be decoded");
  AVStream* stream = d.format->streams[d.stream];

  d.codec = avcodec_alloc_context3(codec);
  if (!d.codec) return fail("out of memory for the decoder");
  rc = avcodec_parameters_to_context(d.codec, stream->codecpar);
  if (rc < 0) return fail("cannot set up the decoder: " + averror(rc));
  d.codec->thread_count = 1;  // one small film: no threads to feed or join
  rc = avcodec_open2(d.codec, codec, nullptr);
  if (rc < 0) return fail("cannot open the decoder: " + averror(rc));

  width_ = d.codec->width;
  height_ = d.codec->height;
  if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide)
    return fail("implausible picture size " + std::to_string(width_) + "x" + std::to_string(height_));

  AVRational rate = av_guess_frame_rate(d.format, stream, nullptr);
  if (rate.num > 0 && rate.den > 0) {
    fps_ = av_q2d(rate);
  } else {
    logWarning("movie " + path_ + ": no frame rate given; playing at 24 frames a second");
    fps_ = kFallbackFps;
  }
  announcedFrames_ = stream->nb_frames > 0 ? stream->nb_frames : 0;

  d.packet = av_packet_alloc();
  d.decoded = av_frame_alloc();
  d.shown = av_frame_alloc();
  if (!d.packet || !d.decoded || !d.shown) return fail("out of memory for frames");
  rgba_.assign(static_cast<size_t>(width_) * height_ * 4, 0);

  if (!decodeOne()) return fail(error_.empty() ? "no picture could be decoded" : error_);
  frameIndex_ = 0;
  framesDecoded_ = 1;
  convertFrame();
  if (!error_.empty()) return fail(error_);
  return true;
}

bool MoviePlayer::decodeOne() {
  if (!decoder_) return false;
  Decoder& d = *decoder_;
  for (;;) {
    int rc = avcodec_receive_frame(d.codec, d.decoded);
    if (rc == 0) {
      av_frame_unref(d.shown);
      av_frame_move_ref(d.shown, d.decoded);
      return true;
    }
    if (rc == AVERROR_EOF) return false;
    if (rc != AVERROR(EAGAIN)) {
      logWarning("movie " + path_ + ": decoding stopped: " + averror(rc));
      return false;
    }
    if (d.demuxEnded) return false;
    rc = av_read_frame(d.format, d.packet);
    if (rc < 0) {
      // The end of the file, or a cut-off one: what was decoded is the film.
      if (rc != AVERROR_EOF) logWarning("movie " + path_ + ": reading stopped: " + averror(rc));
      d.demuxEnded = true;
      avcodec_send_packet(d.codec, nullptr);  // lets the decoder hand out what it holds
      continue;
    }
    if (d.packet->stream_index == d.stream) {
      rc = avcodec_send_packet(d.codec, d.packet);
      // A damaged packet is skipped; the frames after it may still decode.
      if (rc < 0 && rc != AVERROR(EAGAIN)) logWarning("movie " + path_ + ": skipping a damaged packet: " + averror(rc));
    }
    av_packet_unref(d.packet);
  }
}

void MoviePlayer::convertFrame() {
  Decoder& d = *decoder_;
  AVFrame* f = d.shown;
  d.sws = sws_getCachedContext(d.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), width_, height_,
                               AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!d.sws) {
    error_ = "cannot convert frames of this pixel format";
    logWarning("movie " + path_ + ": " + error_);
    return;
  }
  uint8_t* dst[4] = {rgba_.data(), nullptr, nullptr, nullptr};
  int dstStride[4] = {width_ * 4, 0, 0, 0};
  sws_scale(d.sws, f->data, f->linesize, 0, f->height, dst, dstStride);
}

void MoviePlayer::play() {
  if (finished_) {
    // Nothing to play (a failed file, or played out): say so at once.
    reachEnd();
    return;
  }
  playing_ = true;
}

void MoviePlayer::pause() { playing_ = false; }

bool MoviePlayer::advance(double seconds) {
  if (!playing_ || finished_ || seconds <= 0) return false;
  position_ += seconds;
  const auto due = static_cast<int64_t>(std::floor(position_ * fps_ + kTimeSlack));
  bool decoded = false;
  while (frameIndex_ < due && !streamEnded_) {
    if (decodeOne()) {
      ++frameIndex_;
      ++framesDecoded_;
      decoded = true;
    } else {
      streamEnded_ = true;
    }
  }
  // Only the frame that ends up on show is converted.
  if (decoded) convertFrame();
  // The last frame keeps the screen for its own time, then the film is over.
  if (streamEnded_ && position_ * fps_ + kTimeSlack >= frameIndex_ + 1) reachEnd();
  return decoded;
}

bool MoviePlayer::decodeNextFrame() {
  if (streamEnded_) return false;
  if (!decodeOne()) {
    streamEnded_ = true;
    return false;
  }
  ++frameIndex_;
  ++framesDecoded_;
  convertFrame();
  return true;
}

void MoviePlayer::reachEnd() {
  finished_ = true;
  playing_ = false;
  if (finishPosted_) return;
  finishPosted_ = true;
  // Posted from the main queue: the observer releases the player, which must
  // not happen inside its own advance().
  std::weak_ptr<MoviePlayer> weak = weak_from_this();
  MainQueue::post([weak] {
    if (auto self = weak.lock())
      NotificationCenter::defaultCenter().postNotification(kMoviePlaybackDidFinishNotification, self);
  });
}

}  // namespace platform
