#include "gdi/FontWarmUp.h"

#include <cairo.h>

#include <mutex>
#include <thread>

#include "gdi/FontFamilies.h"
#include "platform/fonts.h"

namespace platform::gdi {
namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr double kEmSize = 12.0;

std::once_flag& Done() {
  static std::once_flag done;
  return done;
}

// Matches the face and loads its file; the face stays referenced, so that
// later fonts of it find both in cairo's caches.
void LoadFace(cairo_font_weight_t weight) {
  cairo_font_face_t* face = cairo_toy_font_face_create(kDefaultFamily, CAIRO_FONT_SLANT_NORMAL, weight);
  cairo_matrix_t size;
  cairo_matrix_init_scale(&size, kEmSize, kEmSize);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &size, &identity, options);
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(font, &extents);
  cairo_scaled_font_destroy(font);
  cairo_font_options_destroy(options);
}

// Shows one glyph on a pixel of its own: the first text drawn makes pixman's
// glyph cache, whose quarter megabyte is cleared here instead.
void DrawOneGlyph() {
  cairo_surface_t* pixel = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* context = cairo_create(pixel);
  cairo_select_font_face(context, kDefaultFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(context, kEmSize);
  cairo_show_text(context, "A");
  cairo_destroy(context);
  cairo_surface_destroy(pixel);
}

}  // namespace

void FontWarmUp::StartInBackground() {
  std::thread([] {
    Wait();
    // After what a first font needs: nothing waits for these.
    LoadFace(CAIRO_FONT_WEIGHT_BOLD);
    DrawOneGlyph();
  }).detach();
}

void FontWarmUp::Wait() { std::call_once(Done(), &FontWarmUp::Run); }

void FontWarmUp::Run() {
  FontFamilies::Listed();
  LoadFace(CAIRO_FONT_WEIGHT_NORMAL);
}

}  // namespace platform::gdi

namespace platform {
void PrepareFontsInBackground() { gdi::FontWarmUp::StartInBackground(); }
}  // namespace platform
