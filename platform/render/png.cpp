// Pictures written as PNG files (screenshots, the render tests' dumps, the demo's sheets).
#include "platform/render/image.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// A picture goes out a row at a time through zlib: it costs a row and zlib's own state on top of
// its pixels, where compressing it whole would hold two more copies of it (a screenshot is taken
// at the moment the game holds the most).
namespace {

void put_u32(unsigned char* at, std::uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 24);
    at[1] = static_cast<unsigned char>(v >> 16);
    at[2] = static_cast<unsigned char>(v >> 8);
    at[3] = static_cast<unsigned char>(v);
}

bool write_chunk(std::FILE* file, const char* type, const unsigned char* data, std::size_t size) {
    unsigned char head[8], tail[4];
    put_u32(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size) crc = crc32(crc, data, static_cast<uInt>(size));
    put_u32(tail, static_cast<std::uint32_t>(crc));
    return std::fwrite(head, 1, 8, file) == 8 && (!size || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

/// The compressed rows, written as image data chunks whenever the buffer fills.
class RowWriter {
  public:
    explicit RowWriter(std::FILE* file) : file_(file), out_(1 << 16) {
        // zlib's fastest level: screenshots are written often (tests, benchmarks, the first
        // picture of a start), and the game's flat colours squeeze well at it.
        ok_ = deflateInit(&z_, Z_BEST_SPEED) == Z_OK;
        started_ = ok_;
        reset_output();
    }
    ~RowWriter() {
        if (started_) deflateEnd(&z_);
    }
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    bool add(const std::vector<unsigned char>& row) {
        z_.next_in = const_cast<unsigned char*>(row.data());
        z_.avail_in = static_cast<uInt>(row.size());
        while (ok_ && z_.avail_in > 0) {
            ok_ = deflate(&z_, Z_NO_FLUSH) != Z_STREAM_ERROR;
            if (ok_ && z_.avail_out == 0) ok_ = drain();
        }
        return ok_;
    }
    bool finish() {
        int status = Z_OK;
        while (ok_ && status != Z_STREAM_END) {
            status = deflate(&z_, Z_FINISH);
            ok_ = status == Z_OK || status == Z_STREAM_END;
            if (ok_ && (z_.avail_out == 0 || status == Z_STREAM_END)) ok_ = drain();
        }
        return ok_;
    }

  private:
    void reset_output() {
        z_.next_out = out_.data();
        z_.avail_out = static_cast<uInt>(out_.size());
    }
    bool drain() {
        std::size_t n = out_.size() - z_.avail_out;
        bool written = !n || write_chunk(file_, "IDAT", out_.data(), n);
        reset_output();
        return written;
    }

    std::FILE* file_;
    std::vector<unsigned char> out_;
    z_stream z_{};
    bool ok_ = false, started_ = false;
};

bool write_png_to(const engine::Bitmap& image, std::FILE* file) {
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    unsigned char header[13] = {};
    put_u32(header, static_cast<std::uint32_t>(image.width));
    put_u32(header + 4, static_cast<std::uint32_t>(image.height));
    header[8] = 8;  // bits per channel
    header[9] = 6;  // red, green, blue and alpha
    if (std::fwrite(signature, 1, 8, file) != 8 || !write_chunk(file, "IHDR", header, sizeof header)) return false;
    RowWriter rows(file);
    // Each row with the "sub" filter alone: trying every filter on every row costs more than it
    // saves here.
    const std::size_t stride = std::size_t(image.width) * 4;
    std::vector<unsigned char> row(1 + stride);
    row[0] = 1;
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* px = image.pixels.data() + std::size_t(y) * stride;
        for (std::size_t i = 0; i < stride; ++i)
            row[1 + i] = static_cast<unsigned char>(px[i] - (i >= 4 ? px[i - 4] : 0));
        if (!rows.add(row)) return false;
    }
    return rows.finish() && write_chunk(file, "IEND", nullptr, 0);
}

}  // namespace

namespace engine {

bool write_png(const Bitmap& image, const std::string& path, std::string* error) {
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        if (error) *error = "empty image";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && write_png_to(image, file);
    if (file) ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        if (file) std::remove(path.c_str());  // no half a picture
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
