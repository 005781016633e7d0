// Draws a rectangle, a filled circle, a dashed curve and a word on an image surface and writes
// the surface as PNG to memory: cairo, pixman, libpng and zlib together, the curve callbacks
// that WebAssembly calls only with their exact signatures, and the built-in font that stands in
// for a font backend.
#include <cairo.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static unsigned char written[65536];
static size_t writtenSize;

static cairo_status_t collect(void* closure, const unsigned char* data, unsigned int length) {
    (void)closure;
    if (writtenSize + length > sizeof written) return CAIRO_STATUS_WRITE_ERROR;
    memcpy(written + writtenSize, data, length);
    writtenSize += length;
    return CAIRO_STATUS_SUCCESS;
}

int main(void) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 32);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 8, 8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_arc(cr, 4, 24, 3, 0, 6.283);
    cairo_fill(cr);
    const double dashes[2] = {2, 1};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, 0, 31);
    cairo_curve_to(cr, 4, 28, 8, 31, 12, 28);
    cairo_stroke(cr);
    cairo_set_dash(cr, NULL, 0, 0);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 16);
    cairo_move_to(cr, 16, 24);
    cairo_show_text(cr, "Cat");
    cairo_surface_flush(surface);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        printf("drawing failed: %s\n", cairo_status_to_string(cairo_status(cr)));
        return 1;
    }
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    uint32_t corner, circle;
    memcpy(&corner, data + 2 * stride + 2 * 4, sizeof corner);
    memcpy(&circle, data + 24 * stride + 4 * 4, sizeof circle);
    int blue = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 64; ++x) {
            uint32_t p;
            memcpy(&p, data + y * stride + x * 4, sizeof p);
            if ((p & 0xff) > 0) ++blue;
        }
    if (corner != 0xffff0000u || circle != 0xff00ff00u || blue == 0) {
        printf("the pixels are wrong: corner %08x, circle %08x, %d text pixels\n", (unsigned)corner,
               (unsigned)circle, blue);
        return 1;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (cairo_surface_write_to_png_stream(surface, collect, NULL) != CAIRO_STATUS_SUCCESS ||
        writtenSize < 8 || memcmp(written, signature, 8) != 0) {
        printf("writing the PNG failed\n");
        return 1;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    printf("ok\n");
    return 0;
}
