/*
 * Converts between PNG files and 32-bit pixels with libpng's simplified API. Loading reads the
 * header first, sizes a surface from it and then decodes straight into that surface. Saving packs
 * the pixels into a separate buffer of three bytes each and drops the top byte.
 */
#include "platform/gdi/png_io.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/kernel/errors.h"

namespace platform {

namespace {
constexpr DWORD ERROR_INVALID_DATA = 13;
}

std::shared_ptr<Surface> loadPng(const std::string& path, DWORD& error) {
    // A file that can't be opened is reported as not found, before libpng can fail on its
    // contents.
    if (!std::ifstream(path).good()) {
        error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = ERROR_INVALID_DATA;
        return nullptr;
    }
    image.format = PNG_FORMAT_BGRA;  // byte order B, G, R, A: a little-endian 0xAARRGGBB word
    auto surface = makeSurface(static_cast<int>(image.width), static_cast<int>(image.height), 0);
    // A row stride of 0 tells libpng that rows are packed without padding, which matches indexing
    // the surface by y * width + x.
    if (!png_image_finish_read(&image, nullptr, surface->pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        error = ERROR_INVALID_DATA;
        return nullptr;
    }
    error = ERROR_SUCCESS;
    return surface;
}

bool savePng(const std::string& path, const uint32_t* pixels, int width, int height) {
    std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        // For example, 0x00FF8000 becomes the bytes FF, 80, 00.
        rgb[3 * i] = static_cast<png_byte>((pixels[i] >> 16) & 0xFF);
        rgb[3 * i + 1] = static_cast<png_byte>((pixels[i] >> 8) & 0xFF);
        rgb[3 * i + 2] = static_cast<png_byte>(pixels[i] & 0xFF);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace platform
