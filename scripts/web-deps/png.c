// Writes a 2x2 RGBA picture as PNG to memory (deflate through zlib) and reads it back.
#include <png.h>
#include <stdio.h>
#include <string.h>

// Encodes a fixed picture and decodes it through libpng's simplified API, returning 1 on a failed
// call or on a single differing byte.
int main(void) {
    const unsigned char pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 6};
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    unsigned char encoded[1024];
    // Holds the buffer's capacity going in and the PNG's length coming out, which the reader below
    // needs.
    png_alloc_size_t size = sizeof encoded;
    if (!png_image_write_to_memory(&image, encoded, &size, 0, pixels, 0, NULL)) {
        printf("write failed: %s\n", image.message);
        return 1;
    }
    png_image back;
    memset(&back, 0, sizeof back);
    back.version = PNG_IMAGE_VERSION;
    unsigned char decoded[16];
    if (!png_image_begin_read_from_memory(&back, encoded, size)) {
        printf("read failed: %s\n", back.message);
        return 1;
    }
    // Must follow the begin call, which sets the format from the PNG's header; the finish call
    // then converts to RGBA, 2 x 2 x 4 = 16 bytes.
    back.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&back, NULL, decoded, 0, NULL) || memcmp(decoded, pixels, 16) != 0) {
        printf("the picture read back differs\n");
        return 1;
    }
    printf("ok\n");
    return 0;
}
