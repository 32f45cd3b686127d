/*
 * Turns 32-bit RGB pictures into planar YUV 4:2:0 frames, encodes them and writes the packets into
 * an MP4 file. The calls run open, addFrame for each picture, then finish; addFrame and finish
 * both go through send, which hands the encoder a frame and moves the resulting packets to the
 * muxer. The libav objects are raw pointers released together in close, which open, finish and the
 * destructor call.
 */
#include "FilmEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/opt.h>
}

namespace movie {

namespace {
// Quantiser of every frame: small file, clean edges at 480x320.
constexpr int kQuality = 6;

uint8_t clampByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// BT.601 studio range, integer arithmetic (no CPU-dependent rounding).
void toLuma(uint32_t px, int& y, int& r, int& g, int& b) {
  // Alpha is ignored. White gives ((220 * 255 + 128) >> 8) + 16 = 235 and black gives 16.
  r = static_cast<int>((px >> 16) & 0xff);
  g = static_cast<int>((px >> 8) & 0xff);
  b = static_cast<int>(px & 0xff);
  y = ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16;
}
}  // namespace

FilmEncoder::~FilmEncoder() { close(); }

// The result is false in every case, so callers can return it directly. A negative averror adds
// libav's own text to the message; 0 means there is none to add.
bool FilmEncoder::fail(const std::string& what, int averror) {
  error_ = what;
  if (averror < 0) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, buf, sizeof buf);
    error_ += std::string(": ") + buf;
  }
  return false;
}

bool FilmEncoder::open(const std::string& path, int width, int height, int fps) {
  // Releases what an earlier open left, even one that failed halfway. The early returns below free
  // nothing themselves and leave that to a later close.
  close();
  width_ = width;
  height_ = height;
  // One chroma sample covers a 2x2 block and addFrame walks in such blocks, so an odd size would
  // read past the last row or column.
  if (width <= 0 || height <= 0 || width % 2 || height % 2 || fps <= 0)
    return fail("the film needs an even, positive size and a positive rate", 0);

  int rc = avformat_alloc_output_context2(&format_, nullptr, "mp4", path.c_str());
  if (rc < 0 || !format_) return fail("no MP4 muxer", rc);
  format_->flags |= AVFMT_FLAG_BITEXACT;

  const AVCodec* codec = avcodec_find_encoder_by_name("mpeg4");
  if (!codec) return fail("libavcodec has no \"mpeg4\" encoder", 0);
  stream_ = avformat_new_stream(format_, nullptr);
  codec_ = avcodec_alloc_context3(codec);
  if (!stream_ || !codec_) return fail("out of memory setting up the encoder", 0);

  codec_->width = width;
  codec_->height = height;
  codec_->time_base = AVRational{1, fps};
  codec_->framerate = AVRational{fps, 1};
  codec_->pix_fmt = AV_PIX_FMT_YUV420P;
  codec_->gop_size = 24;
  codec_->max_b_frames = 0;  // frames come out in the order they are shown
  codec_->thread_count = 1;
  codec_->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
  codec_->global_quality = FF_QP2LAMBDA * kQuality;
  // Has to be set before avcodec_open2, which then puts the codec headers into the context for the
  // stream description.
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  rc = avcodec_open2(codec_, codec, nullptr);
  if (rc < 0) return fail("cannot open the mpeg4 encoder", rc);

  rc = avcodec_parameters_from_context(stream_->codecpar, codec_);
  if (rc < 0) return fail("cannot describe the film's stream", rc);
  stream_->time_base = codec_->time_base;
  stream_->avg_frame_rate = codec_->framerate;

  rc = avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE);
  if (rc < 0) return fail("cannot write " + path, rc);
  rc = avformat_write_header(format_, nullptr);
  if (rc < 0) return fail("cannot write the film's header", rc);
  // From here on close has a trailer to write.
  headerWritten_ = true;

  frame_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (!frame_ || !packet_) return fail("out of memory for frames", 0);
  frame_->format = AV_PIX_FMT_YUV420P;
  frame_->width = width;
  frame_->height = height;
  rc = av_frame_get_buffer(frame_, 0);
  if (rc < 0) return fail("cannot allocate a frame", rc);
  return true;
}

bool FilmEncoder::addFrame(const uint8_t* argb, int stride) {
  if (!frame_) return fail("the encoder is not open", 0);
  // The encoder may still hold a reference to the previous picture's buffer; in that case the
  // frame gets a buffer of its own.
  int rc = av_frame_make_writable(frame_);
  if (rc < 0) return fail("cannot write into the frame", rc);
  // Luma per pixel, chroma from the average of each 2x2 block.
  for (int y = 0; y < height_; y += 2) {
    const auto* row0 = reinterpret_cast<const uint32_t*>(argb + static_cast<size_t>(y) * stride);
    const auto* row1 = reinterpret_cast<const uint32_t*>(argb + static_cast<size_t>(y + 1) * stride);
    uint8_t* y0 = frame_->data[0] + static_cast<size_t>(y) * frame_->linesize[0];
    uint8_t* y1 = y0 + frame_->linesize[0];
    uint8_t* u = frame_->data[1] + static_cast<size_t>(y / 2) * frame_->linesize[1];
    uint8_t* v = frame_->data[2] + static_cast<size_t>(y / 2) * frame_->linesize[2];
    for (int x = 0; x < width_; x += 2) {
      int sr = 0, sg = 0, sb = 0;
      const uint32_t px[4] = {row0[x], row0[x + 1], row1[x], row1[x + 1]};
      uint8_t* luma[4] = {y0 + x, y0 + x + 1, y1 + x, y1 + x + 1};
      for (int i = 0; i < 4; ++i) {
        int l, r, g, b;
        toLuma(px[i], l, r, g, b);
        *luma[i] = clampByte(l);
        sr += r;
        sg += g;
        sb += b;
      }
      int r = (sr + 2) / 4, g = (sg + 2) / 4, b = (sb + 2) / 4;
      // For grey the weights cancel out and both chroma values are 128. Pure blue gives u =
      // ((28560 + 128) >> 8) + 128 = 240.
      u[x / 2] = clampByte(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
      v[x / 2] = clampByte(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
    }
  }
  // Counted in units of 1/fps: at 24 fps, frame 48 is shown at 2 s.
  frame_->pts = frames_;
  frame_->quality = codec_->global_quality;  // the fixed quantiser is read per frame
  if (!send(frame_)) return false;
  ++frames_;
  return true;
}

// One frame in may give no packet or several, so packets are drained until the encoder wants more
// input (EAGAIN) or, after the null frame from finish, has none left (EOF).
bool FilmEncoder::send(AVFrame* frame) {
  int rc = avcodec_send_frame(codec_, frame);
  if (rc < 0) return fail("the encoder refused a frame", rc);
  for (;;) {
    rc = avcodec_receive_packet(codec_, packet_);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) return fail("encoding failed", rc);
    // avformat_write_header may change the stream's time base. At 24 fps, stamp 1 becomes 512 in a
    // base of 1/12288.
    av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    // Takes over the packet's data and leaves packet_ blank for the next receive.
    rc = av_interleaved_write_frame(format_, packet_);
    if (rc < 0) return fail("cannot write a frame", rc);
  }
}

bool FilmEncoder::finish() {
  if (!codec_ || !headerWritten_) return fail("the encoder is not open", 0);
  if (!send(nullptr)) return false;
  int rc = av_write_trailer(format_);
  // Cleared before the result is checked, so that close does not write a second trailer.
  headerWritten_ = false;
  if (rc < 0) return fail("cannot write the film's index", rc);
  close();
  return true;
}

// Can be called at any stage and repeatedly, as the libav free calls accept null and reset the
// pointers. The trailer goes first because it needs the file still open. stream_ belongs to
// format_, so it is only cleared.
void FilmEncoder::close() {
  if (format_ && headerWritten_) av_write_trailer(format_);
  headerWritten_ = false;
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
  if (format_) {
    if (format_->pb) avio_closep(&format_->pb);
    avformat_free_context(format_);
    format_ = nullptr;
  }
  stream_ = nullptr;
}

}  // namespace movie
