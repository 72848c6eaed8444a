// cairo, which only printing draws with, loaded the first time a printer is used rather than
// with the program: most runs never print, and the library, with those it brings along, would
// cost every start its loading time and its memory.
#pragma once
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

namespace printing {

// The calls printing makes, each under its own name.
// clang-format off
#define SONAFILE_CAIRO_CALLS(X)                                                                 \
  X(cairo_create) X(cairo_destroy) X(cairo_font_options_create) X(cairo_font_options_destroy)   \
  X(cairo_font_options_set_hint_metrics) X(cairo_font_options_set_hint_style) X(cairo_glyph_free) \
  X(cairo_matrix_init_identity) X(cairo_matrix_init_scale) X(cairo_pdf_surface_create_for_stream) \
  X(cairo_pdf_surface_set_metadata) X(cairo_ps_surface_create_for_stream)                      \
  X(cairo_ps_surface_dsc_comment) X(cairo_scale) X(cairo_scaled_font_create)                   \
  X(cairo_scaled_font_destroy) X(cairo_scaled_font_extents) X(cairo_scaled_font_status)        \
  X(cairo_scaled_font_text_extents) X(cairo_scaled_font_text_to_glyphs) X(cairo_set_font_face) \
  X(cairo_set_font_matrix) X(cairo_set_source_rgb) X(cairo_show_glyphs) X(cairo_surface_destroy) \
  X(cairo_surface_finish) X(cairo_surface_show_page) X(cairo_surface_status)                   \
  X(cairo_toy_font_face_create) X(cairo_translate)
// clang-format on

struct CairoCalls {
#define SONAFILE_CAIRO_MEMBER(name) decltype(&::name) name = nullptr;
  SONAFILE_CAIRO_CALLS(SONAFILE_CAIRO_MEMBER)
#undef SONAFILE_CAIRO_MEMBER
};

// The library's calls, loaded on the first call; nullptr when it cannot be loaded or lacks one of
// them, and then nothing can be printed.
const CairoCalls* Cairo();

}  // namespace printing
