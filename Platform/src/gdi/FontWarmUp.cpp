#include "gdi/FontWarmUp.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <thread>

#include "gdi/FontConfiguration.h"
#include "gdi/FontFace.h"
#include "gdi/FontFamilies.h"
#include "platform/fonts.h"

namespace platform::gdi {
namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr double kEmSize = 12.0;

// The file the system's configuration draws the default family from.
constexpr const char* kDefaultFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::once_flag& Done() {
  static std::once_flag done;
  return done;
}

std::atomic<bool>& RunsInBackground() {
  static std::atomic<bool> runs{false};
  return runs;
}

std::atomic<bool>& Ready() {
  static std::atomic<bool> ready{false};
  return ready;
}

// Sets up cairo's FreeType library and its entry for the default face's
// file, which need no configuration: done while the configuration is
// loaded, so that the match finds both made. (A font made from the face
// here would wait for the configuration: cairo's font map stays locked
// while a match loads it.) A match that names another file leaves this
// entry unused.
void PrepareDefaultFaceFile() {
  if (::access(kDefaultFaceFile, R_OK) != 0) return;
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return;
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(kDefaultFaceFile));
  FcPatternAddInteger(pattern, FC_INDEX, 0);
  // Kept referenced, as the configuration's faces are.
  cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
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

// Makes a font of the stock face as the views make theirs, so that the
// face's first glyph (its hinting set-up) and the face's metrics at unit
// size are done here and found in cairo's caches.
void MakeStockFace(LONG weight) {
  LOGFONTW font{};
  font.lfHeight = -static_cast<LONG>(kEmSize);
  font.lfWeight = weight;
  const char16_t name[] = u"Tahoma";
  std::copy(std::begin(name), std::end(name), font.lfFaceName);
  FontFace face(font);
}

// Shows one glyph on a surface it falls inside (a glyph clipped whole is
// never composited): the first text drawn makes pixman's glyph cache, whose
// quarter megabyte is cleared here instead.
void DrawOneGlyph() {
  constexpr int kSide = 16;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSide, kSide);
  cairo_t* context = cairo_create(surface);
  cairo_select_font_face(context, kDefaultFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(context, kEmSize);
  cairo_move_to(context, 0, kEmSize);
  cairo_show_text(context, "A");
  cairo_destroy(context);
  cairo_surface_destroy(surface);
}

}  // namespace

void FontWarmUp::StartInBackground() {
  std::thread([] {
    RunsInBackground() = true;
    std::call_once(Done(), &FontWarmUp::Run);
    // After what a first font needs: what a first view needs next, in
    // its order; nothing waits for these.
    LoadFace(CAIRO_FONT_WEIGHT_BOLD);
    MakeStockFace(FW_BOLD);
    DrawOneGlyph();
    MakeStockFace(FW_NORMAL);
    FontFamilies::Listed();
  }).detach();
}

void FontWarmUp::Wait() {
  // A first font waits for the warm-up on its thread: what of it needs no
  // configuration is done meanwhile.
  static std::once_flag filePrepared;
  if (RunsInBackground() && !Ready()) std::call_once(filePrepared, PrepareDefaultFaceFile);
  std::call_once(Done(), &FontWarmUp::Run);
}

// The installed families are listed when first asked for: the stock faces
// are mapped without them.
void FontWarmUp::Run() {
  FontConfiguration::Load();
  LoadFace(CAIRO_FONT_WEIGHT_NORMAL);
  Ready() = true;
}

}  // namespace platform::gdi

namespace platform {
void PrepareFontsInBackground() { gdi::FontWarmUp::StartInBackground(); }
}  // namespace platform
