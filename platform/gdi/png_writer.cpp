// Writing a surface as a PNG file (screenshots).
#include "gdi/gdi_internal.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gdi {
namespace {

// Writes a surface to disk as an 8-bit RGB PNG, each pixel repeated scale times across and down.
// WritePng checks the size, owns the row buffer, the file and the libpng structs, and calls
// WriteImage for the encoding. The job is the state they share: libpng hands it back to the error
// callback, which leaves its message there and jumps back into WriteImage. Whatever needs
// releasing therefore stays with WritePng, which the jump never passes over.
struct PngJob {
  FILE* file = nullptr;
  const gfx::Surface* surface = nullptr;
  png_byte* row = nullptr;  // width * scale * 3 bytes, made by the caller
  int scale = 1;
  char message[256] = {};
};

// libpng requires that an error handler does not return, so this ends in the jump. The text is
// copied first, cut to 255 characters, for WritePng to report.
void OnPngError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", message ? message : "libpng failed");
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Holds nothing that needs destroying, so that libpng may jump out of it.
bool WriteImage(png_structp png, png_infop info, PngJob& job) {
  if (setjmp(png_jmpbuf(png))) return false;
  const gfx::Surface& s = *job.surface;
  const int k = job.scale;
  png_init_io(png, job.file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(s.width() * k), static_cast<png_uint_32>(s.height() * k), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < s.height(); ++y) {
    const uint32_t* src = s.row(y);
    png_byte* out = job.row;
    for (int x = 0; x < s.width(); ++x) {
      for (int i = 0; i < k; ++i, out += 3) {
        // Pixels are 0x00RRGGBB and the top byte is dropped: 0x00FF8000 becomes the bytes 255,
        // 128, 0.
        out[0] = static_cast<png_byte>((src[x] >> 16) & 0xFF);
        out[1] = static_cast<png_byte>((src[x] >> 8) & 0xFF);
        out[2] = static_cast<png_byte>(src[x] & 0xFF);
      }
    }
    // The widened row goes out k times, which does the vertical scaling without building it again.
    for (int i = 0; i < k; ++i) png_write_row(png, job.row);
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

bool WritePng(const gfx::Surface& surface, const std::string& host_path, std::string* error, int scale) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot write " + host_path + ": " + why;
    return false;
  };
  if (surface.width() < 1 || surface.height() < 1) return fail("the picture is empty");
  // Multiplied as long long so that a huge width cannot overflow before the comparison: 70000
  // pixels at scale 16 make 1120000, over the limit of 1048576 a side.
  if (scale < 1 || scale > 16 || static_cast<long long>(surface.width()) * scale > (1 << 20) ||
      static_cast<long long>(surface.height()) * scale > (1 << 20))
    return fail("a picture of that scale is too large");
  std::vector<png_byte> row(static_cast<size_t>(surface.width()) * static_cast<size_t>(scale) * 3);
  PngJob job;
  job.surface = &surface;
  job.row = row.data();
  job.scale = scale;
  job.file = std::fopen(host_path.c_str(), "wb");
  if (!job.file) return fail(std::strerror(errno));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && WriteImage(png, info, job);
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  // Closing flushes what stdio still buffers, so a full disk may show only here; the result counts
  // as much as libpng's.
  bool closed = std::fclose(job.file) == 0;
  if (!ok || !closed) {
    std::remove(host_path.c_str());  // no half-written picture is left behind
    return fail(!png || !info ? "out of memory" : job.message[0] ? job.message : "the file could not be closed");
  }
  return true;
}

}  // namespace gdi
