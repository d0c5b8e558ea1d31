// Draws the program's pictures with cairo and writes them as a C++ source
// of pixel tables: the small status icons, the three icon strips, the
// list-header icons, the pictures of the sync and unlock screens, the
// online progress animation and the button bars of the home view and the
// register.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Draw = std::function<void(cairo_t*)>;

struct Picture {
  unsigned id;
  int width;
  int height;
  std::vector<unsigned> pixels;  // 0x00RRGGBB
  bool icon = false;
  unsigned transparent = 0;
};

void Fill(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                       (rgb & 255) / 255.0);
  cairo_paint(cr);
}

void Colour(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                       (rgb & 255) / 255.0);
}

// Pictures are drawn without antialiasing so that the transparent colour
// never blends into their edges.
Picture Render(unsigned id, int width, int height, unsigned background, const Draw& draw) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  Fill(cr, background);
  draw(cr);
  cairo_surface_flush(surface);
  Picture picture{id, width, height, {}};
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.pixels.push_back(reinterpret_cast<const unsigned*>(data + y * stride)[x] & 0xFFFFFF);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return picture;
}

// ------------------------------------------------------------ motifs
// Each motif draws into the unit square (0..1 both ways).
void Bank(cairo_t* cr) {
  cairo_move_to(cr, 0.05, 0.35); cairo_line_to(cr, 0.5, 0.05); cairo_line_to(cr, 0.95, 0.35);
  cairo_close_path(cr); cairo_fill(cr);
  for (double x : {0.15, 0.42, 0.69}) cairo_rectangle(cr, x, 0.4, 0.16, 0.4);
  cairo_rectangle(cr, 0.05, 0.82, 0.9, 0.14); cairo_fill(cr);
}
void Coin(cairo_t* cr) { cairo_arc(cr, 0.5, 0.5, 0.45, 0, 2 * M_PI); cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1); cairo_rectangle(cr, 0.44, 0.2, 0.12, 0.6); cairo_fill(cr); }
void Card(cairo_t* cr) { cairo_rectangle(cr, 0.02, 0.15, 0.96, 0.7); cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0); cairo_rectangle(cr, 0.02, 0.3, 0.96, 0.15); cairo_fill(cr); }
void House(cairo_t* cr) {
  cairo_move_to(cr, 0.0, 0.5); cairo_line_to(cr, 0.5, 0.05); cairo_line_to(cr, 1.0, 0.5);
  cairo_close_path(cr); cairo_fill(cr); cairo_rectangle(cr, 0.15, 0.5, 0.7, 0.45); cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1); cairo_rectangle(cr, 0.42, 0.65, 0.16, 0.3); cairo_fill(cr);
}
void Car(cairo_t* cr) { cairo_rectangle(cr, 0.02, 0.45, 0.96, 0.3); cairo_rectangle(cr, 0.22, 0.2, 0.55, 0.3);
  cairo_fill(cr); cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_arc(cr, 0.25, 0.78, 0.14, 0, 2 * M_PI); cairo_fill(cr);
  cairo_arc(cr, 0.75, 0.78, 0.14, 0, 2 * M_PI); cairo_fill(cr); }
void Cart(cairo_t* cr) { cairo_move_to(cr, 0.0, 0.1); cairo_line_to(cr, 0.2, 0.1); cairo_line_to(cr, 0.3, 0.65);
  cairo_line_to(cr, 0.9, 0.65); cairo_line_to(cr, 1.0, 0.25); cairo_line_to(cr, 0.22, 0.25);
  cairo_set_line_width(cr, 0.12); cairo_stroke(cr);
  cairo_arc(cr, 0.35, 0.85, 0.1, 0, 2 * M_PI); cairo_fill(cr);
  cairo_arc(cr, 0.82, 0.85, 0.1, 0, 2 * M_PI); cairo_fill(cr); }
void Heart(cairo_t* cr) { cairo_arc(cr, 0.3, 0.33, 0.25, M_PI, 0); cairo_arc(cr, 0.7, 0.33, 0.25, M_PI, 0);
  cairo_line_to(cr, 0.5, 0.98); cairo_close_path(cr); cairo_fill(cr); }
void Plane(cairo_t* cr) { cairo_rectangle(cr, 0.42, 0.0, 0.16, 1.0); cairo_fill(cr);
  cairo_move_to(cr, 0.0, 0.55); cairo_line_to(cr, 0.5, 0.3); cairo_line_to(cr, 1.0, 0.55); cairo_close_path(cr);
  cairo_fill(cr); cairo_rectangle(cr, 0.25, 0.85, 0.5, 0.12); cairo_fill(cr); }
void Gift(cairo_t* cr) { cairo_rectangle(cr, 0.05, 0.3, 0.9, 0.68); cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1); cairo_rectangle(cr, 0.43, 0.3, 0.14, 0.68);
  cairo_rectangle(cr, 0.05, 0.5, 0.9, 0.12); cairo_fill(cr); }
void Bolt(cairo_t* cr) { cairo_move_to(cr, 0.6, 0.0); cairo_line_to(cr, 0.15, 0.55); cairo_line_to(cr, 0.45, 0.55);
  cairo_line_to(cr, 0.3, 1.0); cairo_line_to(cr, 0.85, 0.4); cairo_line_to(cr, 0.55, 0.4); cairo_close_path(cr);
  cairo_fill(cr); }
void Drop(cairo_t* cr) { cairo_move_to(cr, 0.5, 0.0); cairo_line_to(cr, 0.15, 0.6);
  cairo_arc_negative(cr, 0.5, 0.65, 0.35, M_PI, 0); cairo_close_path(cr); cairo_fill(cr); }
void Phone(cairo_t* cr) { cairo_rectangle(cr, 0.25, 0.0, 0.5, 1.0); cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1); cairo_rectangle(cr, 0.33, 0.1, 0.34, 0.55); cairo_fill(cr); }
void Book(cairo_t* cr) { cairo_rectangle(cr, 0.1, 0.05, 0.8, 0.9); cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1); cairo_rectangle(cr, 0.25, 0.2, 0.5, 0.1);
  cairo_rectangle(cr, 0.25, 0.4, 0.5, 0.1); cairo_fill(cr); }
void Case(cairo_t* cr) { cairo_rectangle(cr, 0.02, 0.3, 0.96, 0.62); cairo_fill(cr);
  cairo_rectangle(cr, 0.35, 0.08, 0.3, 0.12); cairo_rectangle(cr, 0.35, 0.08, 0.08, 0.25);
  cairo_rectangle(cr, 0.57, 0.08, 0.08, 0.25); cairo_fill(cr); }
void Star(cairo_t* cr) { for (int i = 0; i < 10; ++i) { double r = i % 2 ? 0.2 : 0.5;
    double a = -M_PI / 2 + i * M_PI / 5; double x = 0.5 + r * std::cos(a), y = 0.55 + r * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y); }
  cairo_close_path(cr); cairo_fill(cr); }
void Piggy(cairo_t* cr) { cairo_save(cr); cairo_translate(cr, 0.5, 0.55); cairo_scale(cr, 0.45, 0.33);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI); cairo_restore(cr); cairo_fill(cr);
  cairo_rectangle(cr, 0.25, 0.75, 0.12, 0.22); cairo_rectangle(cr, 0.63, 0.75, 0.12, 0.22); cairo_fill(cr); }

const std::vector<void (*)(cairo_t*)>& Motifs() {
  static const std::vector<void (*)(cairo_t*)> motifs = {Bank, Coin, Card, House, Car, Cart,
      Heart, Plane, Gift, Bolt, Drop, Phone, Book, Case, Star, Piggy};
  return motifs;
}

constexpr unsigned kThemes[] = {0x1F4FB0, 0x1E8A3A, 0xC02020, 0xD07A10};
constexpr unsigned kStripKey = 0xFFCCFF;

struct StripLayout { unsigned id; int cellW, cellH, margin, gap; };

// Icon n (1 to 64) lies in group n / 8 (left to right), row n % 8.
Picture Strip(const StripLayout& s) {
  const int groups = 9, rows = 8;
  int width = 2 * s.margin + groups * s.cellW + (groups - 1) * s.gap;
  int height = 2 * s.margin + rows * s.cellH + (rows - 1) * s.gap;
  return Render(s.id, width, height, kStripKey, [&](cairo_t* cr) {
    for (int n = 1; n <= 64; ++n) {
      int x = s.margin + (s.gap + s.cellW) * (n / 8);
      int y = s.margin + (s.gap + s.cellH) * (n % 8);
      cairo_save(cr);
      cairo_rectangle(cr, x, y, s.cellW, s.cellH);
      cairo_clip(cr);
      double side = std::min(s.cellW, s.cellH) - 1;
      cairo_translate(cr, x + (s.cellW - side) / 2.0, y + (s.cellH - side) / 2.0);
      cairo_scale(cr, side, side);
      Colour(cr, kThemes[(n - 1) / 16]);
      Motifs()[(n - 1) % 16](cr);
      cairo_restore(cr);
    }
  });
}

// Status icons, 16 x 15 each on yellow: 1 an empty box (uncleared), 2 a
// checked box (cleared), 4 a greyed checked box (reconciled), 5 a greyed
// crossed box (void), 6 a box with a red star (downloaded or imported).
Picture SmallIcons() {
  return Render(10654, 16 * 8, 15, 0xFFFF00, [](cairo_t* cr) {
    auto cell = [&](int n) { cairo_identity_matrix(cr); cairo_translate(cr, 16 * n, 0); };
    auto box = [&](unsigned frame) {
      Colour(cr, 0xFFFFFF); cairo_rectangle(cr, 2, 2, 12, 11); cairo_fill(cr);
      cairo_set_line_width(cr, 1);
      Colour(cr, frame); cairo_rectangle(cr, 2.5, 2.5, 11, 10); cairo_stroke(cr);
    };
    auto tick = [&](unsigned colour) {
      cairo_set_line_width(cr, 2);
      Colour(cr, colour); cairo_move_to(cr, 4, 7); cairo_line_to(cr, 7, 10);
      cairo_line_to(cr, 12, 4); cairo_stroke(cr);
    };
    cell(1); box(0x404040);
    cell(2); box(0x404040); tick(0x000000);
    cell(4); box(0xA0A0A0); tick(0xA0A0A0);
    cell(5); box(0xA0A0A0); cairo_set_line_width(cr, 2); Colour(cr, 0xA0A0A0);
    cairo_move_to(cr, 5, 5); cairo_line_to(cr, 11, 11); cairo_move_to(cr, 11, 5);
    cairo_line_to(cr, 5, 11); cairo_stroke(cr);
    cell(6); box(0x404040); Colour(cr, 0xE01010);
    for (int i = 0; i < 10; ++i) {
      double r = i % 2 ? 2.0 : 4.6, a = i * M_PI / 5 - M_PI / 2;
      if (i == 0) cairo_move_to(cr, 8 + r * std::cos(a), 7.5 + r * std::sin(a));
      else cairo_line_to(cr, 8 + r * std::cos(a), 7.5 + r * std::sin(a));
    }
    cairo_close_path(cr); cairo_fill(cr);
  });
}

Picture HeaderIcon(unsigned id, bool up) {
  Picture p = Render(id, 16, 16, 0xFF00FF, [up](cairo_t* cr) {
    Colour(cr, 0x404040);
    if (up) { cairo_move_to(cr, 8, 3); cairo_line_to(cr, 14, 12); cairo_line_to(cr, 2, 12); }
    else { cairo_move_to(cr, 2, 4); cairo_line_to(cr, 14, 4); cairo_line_to(cr, 8, 13); }
    cairo_close_path(cr); cairo_fill(cr);
  });
  p.icon = true;
  p.transparent = 0xFF00FF;
  return p;
}

Picture SyncPicture() {
  return Render(10671, 48, 48, 0xFFFFFF, [](cairo_t* cr) {
    cairo_set_line_width(cr, 5);
    Colour(cr, 0x1F4FB0);
    cairo_arc(cr, 24, 24, 16, M_PI * 1.1, M_PI * 1.9); cairo_stroke(cr);
    cairo_move_to(cr, 40, 8); cairo_line_to(cr, 42, 22); cairo_line_to(cr, 29, 18); cairo_fill(cr);
    Colour(cr, 0x1E8A3A);
    cairo_arc(cr, 24, 24, 16, M_PI * 0.1, M_PI * 0.9); cairo_stroke(cr);
    cairo_move_to(cr, 8, 40); cairo_line_to(cr, 6, 26); cairo_line_to(cr, 19, 30); cairo_fill(cr);
  });
}

Picture LockPicture() {
  return Render(10668, 48, 48, 0xFFFFFF, [](cairo_t* cr) {
    Colour(cr, 0x606060);
    cairo_set_line_width(cr, 6);
    cairo_arc(cr, 24, 20, 11, M_PI, 0); cairo_line_to(cr, 35, 24); cairo_move_to(cr, 13, 20);
    cairo_line_to(cr, 13, 24); cairo_stroke(cr);
    Colour(cr, 0xD0A010); cairo_rectangle(cr, 8, 24, 32, 20); cairo_fill(cr);
    Colour(cr, 0x000000); cairo_rectangle(cr, 22, 30, 4, 9); cairo_fill(cr);
  });
}

// The online progress animation: eight 34 x 34 frames side by side, a ring
// of eight dots with the bright one moving on clockwise.
Picture ProgressAnimation() {
  return Render(10247, 34 * 8, 34, 0xFFFFFF, [](cairo_t* cr) {
    for (int frame = 0; frame < 8; ++frame) {
      for (int dot = 0; dot < 8; ++dot) {
        double angle = dot * M_PI / 4 - M_PI / 2;
        Colour(cr, dot == frame ? 0x1F4FB0 : 0xB8C8E8);
        cairo_arc(cr, 34 * frame + 17 + 11 * std::cos(angle), 17 + 11 * std::sin(angle),
                  dot == frame ? 4.0 : 3.0, 0, 2 * M_PI);
        cairo_fill(cr);
      }
    }
  });
}

// ------------------------------------------------------- home button bar
// Each picture draws into the unit square.
void Pencil(cairo_t* cr) {
  Colour(cr, 0xD07A10);
  cairo_move_to(cr, 0.15, 0.7); cairo_line_to(cr, 0.7, 0.15); cairo_line_to(cr, 0.85, 0.3);
  cairo_line_to(cr, 0.3, 0.85); cairo_close_path(cr); cairo_fill(cr);
  Colour(cr, 0x404040);
  cairo_move_to(cr, 0.15, 0.7); cairo_line_to(cr, 0.3, 0.85); cairo_line_to(cr, 0.08, 0.92);
  cairo_close_path(cr); cairo_fill(cr);
  Colour(cr, 0xC02020);
  cairo_move_to(cr, 0.7, 0.15); cairo_line_to(cr, 0.78, 0.07); cairo_line_to(cr, 0.93, 0.22);
  cairo_line_to(cr, 0.85, 0.3); cairo_close_path(cr); cairo_fill(cr);
}
void TwoArrows(cairo_t* cr) {
  Colour(cr, 0x1F4FB0);
  cairo_rectangle(cr, 0.1, 0.25, 0.55, 0.12); cairo_fill(cr);
  cairo_move_to(cr, 0.6, 0.1); cairo_line_to(cr, 0.92, 0.31); cairo_line_to(cr, 0.6, 0.52);
  cairo_close_path(cr); cairo_fill(cr);
  Colour(cr, 0x1E8A3A);
  cairo_rectangle(cr, 0.35, 0.63, 0.55, 0.12); cairo_fill(cr);
  cairo_move_to(cr, 0.4, 0.48); cairo_line_to(cr, 0.08, 0.69); cairo_line_to(cr, 0.4, 0.9);
  cairo_close_path(cr); cairo_fill(cr);
}
void PieChart(cairo_t* cr) {
  Colour(cr, 0x1F4FB0);
  cairo_move_to(cr, 0.5, 0.5); cairo_arc(cr, 0.5, 0.5, 0.42, 0, 1.3 * M_PI); cairo_close_path(cr);
  cairo_fill(cr);
  Colour(cr, 0xD07A10);
  cairo_move_to(cr, 0.5, 0.5); cairo_arc(cr, 0.5, 0.5, 0.42, 1.3 * M_PI, 1.75 * M_PI);
  cairo_close_path(cr); cairo_fill(cr);
  Colour(cr, 0xC02020);
  cairo_move_to(cr, 0.56, 0.44); cairo_arc(cr, 0.56, 0.44, 0.42, 1.75 * M_PI, 2 * M_PI);
  cairo_close_path(cr); cairo_fill(cr);
}
void PiggyBank(cairo_t* cr) {
  Colour(cr, 0xE070A0);
  Piggy(cr);
  Colour(cr, 0x000000);
  cairo_rectangle(cr, 0.42, 0.27, 0.16, 0.05); cairo_fill(cr);  // the coin slot
  cairo_rectangle(cr, 0.72, 0.45, 0.06, 0.06); cairo_fill(cr);  // the eye
}
void Calendar(cairo_t* cr) {
  Colour(cr, 0x606060);
  cairo_rectangle(cr, 0.1, 0.15, 0.8, 0.75); cairo_fill(cr);
  Colour(cr, 0xC02020);
  cairo_rectangle(cr, 0.1, 0.15, 0.8, 0.2); cairo_fill(cr);
  Colour(cr, 0xF0F0F0);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      cairo_rectangle(cr, 0.16 + column * 0.18, 0.42 + row * 0.16, 0.12, 0.11);
  cairo_fill(cr);
}
void Padlock(cairo_t* cr) {
  Colour(cr, 0x606060);
  cairo_set_line_width(cr, 0.12);
  cairo_arc(cr, 0.5, 0.42, 0.22, M_PI, 0); cairo_line_to(cr, 0.72, 0.5);
  cairo_move_to(cr, 0.28, 0.42); cairo_line_to(cr, 0.28, 0.5); cairo_stroke(cr);
  Colour(cr, 0xD0A010);
  cairo_rectangle(cr, 0.15, 0.48, 0.7, 0.45); cairo_fill(cr);
  Colour(cr, 0x000000);
  cairo_rectangle(cr, 0.45, 0.6, 0.1, 0.2); cairo_fill(cr);
}
void Globe(cairo_t* cr) {
  Colour(cr, 0x1F4FB0);
  cairo_arc(cr, 0.5, 0.5, 0.44, 0, 2 * M_PI); cairo_fill(cr);
  Colour(cr, 0x1E8A3A);
  cairo_move_to(cr, 0.25, 0.2); cairo_line_to(cr, 0.5, 0.25); cairo_line_to(cr, 0.45, 0.5);
  cairo_line_to(cr, 0.2, 0.6); cairo_close_path(cr); cairo_fill(cr);
  cairo_move_to(cr, 0.6, 0.55); cairo_line_to(cr, 0.85, 0.5); cairo_line_to(cr, 0.7, 0.85);
  cairo_close_path(cr); cairo_fill(cr);
}

void HouseButton(cairo_t* cr) {
  Colour(cr, 0xC02020);
  cairo_move_to(cr, 0.0, 0.5); cairo_line_to(cr, 0.5, 0.05); cairo_line_to(cr, 1.0, 0.5);
  cairo_close_path(cr); cairo_fill(cr);
  Colour(cr, 0xD07A10);
  cairo_rectangle(cr, 0.15, 0.5, 0.7, 0.45); cairo_fill(cr);
  Colour(cr, 0x604020);
  cairo_rectangle(cr, 0.42, 0.65, 0.16, 0.3); cairo_fill(cr);
}
void Plus(cairo_t* cr) {
  Colour(cr, 0x1E8A3A);
  cairo_rectangle(cr, 0.4, 0.08, 0.2, 0.84); cairo_rectangle(cr, 0.08, 0.4, 0.84, 0.2);
  cairo_fill(cr);
}
void CheckMark(cairo_t* cr) {
  Colour(cr, 0x1E8A3A);
  cairo_move_to(cr, 0.05, 0.55); cairo_line_to(cr, 0.2, 0.4); cairo_line_to(cr, 0.4, 0.62);
  cairo_line_to(cr, 0.82, 0.1); cairo_line_to(cr, 0.95, 0.25); cairo_line_to(cr, 0.4, 0.9);
  cairo_close_path(cr); cairo_fill(cr);
}
void Gear(cairo_t* cr) {
  Colour(cr, 0x606060);
  for (int i = 0; i < 8; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 0.5, 0.5); cairo_rotate(cr, i * M_PI / 4);
    cairo_rectangle(cr, -0.09, -0.48, 0.18, 0.2); cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_arc(cr, 0.5, 0.5, 0.32, 0, 2 * M_PI); cairo_fill(cr);
  Colour(cr, 0xFFFFFF);
  cairo_arc(cr, 0.5, 0.5, 0.12, 0, 2 * M_PI); cairo_fill(cr);
}

// The eight buttons of the register, 23 x 22 each on white: house, plus
// sign, pie chart, piggy bank, calendar, check mark, gear wheel and globe.
Picture RegisterButtonBar() {
  constexpr int kCellW = 23, kCellH = 22;
  void (*const pictures[])(cairo_t*) = {HouseButton, Plus, PieChart, PiggyBank, Calendar,
                                        CheckMark, Gear, Globe};
  return Render(10038, kCellW * 8, kCellH, 0xFFFFFF, [&](cairo_t* cr) {
    for (int i = 0; i < 8; ++i) {
      cairo_save(cr);
      cairo_translate(cr, i * kCellW + 2.5, 2.5);
      cairo_scale(cr, kCellW - 5, kCellH - 5);
      pictures[i](cr);
      cairo_restore(cr);
    }
  });
}

// The seven buttons of the accounts summary, 23 x 24 each on white (the
// bar's transparent colour): pencil, two arrows, pie chart, piggy bank,
// calendar, padlock and globe.
Picture HomeButtonBar() {
  constexpr int kCellW = 23, kCellH = 24;
  void (*const pictures[])(cairo_t*) = {Pencil, TwoArrows, PieChart, PiggyBank, Calendar,
                                        Padlock, Globe};
  return Render(10026, kCellW * 7, kCellH, 0xFFFFFF, [&](cairo_t* cr) {
    for (int i = 0; i < 7; ++i) {
      cairo_save(cr);
      cairo_translate(cr, i * kCellW + 1.5, 2.5);
      cairo_scale(cr, kCellW - 3, kCellH - 5);
      pictures[i](cr);
      cairo_restore(cr);
    }
  });
}

void WriteArray(FILE* out, const Picture& p) {
  std::fprintf(out, "const DWORD kPixels%u[] = {", p.id);
  for (std::size_t i = 0; i < p.pixels.size(); ++i)
    std::fprintf(out, "%s0x%06X,", i % 12 ? "" : "\n", p.pixels[i]);
  std::fprintf(out, "\n};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
    return 2;
  }
  std::vector<Picture> bitmaps = {
      SmallIcons(),
      Strip({10047, 12, 10, 4, 4}),
      Strip({10044, 18, 15, 3, 6}),
      Strip({10042, 24, 20, 4, 8}),
      SyncPicture(),
      LockPicture(),
      ProgressAnimation(),
      HomeButtonBar(),
      RegisterButtonBar(),
  };
  std::vector<Picture> icons = {HeaderIcon(10772, true), HeaderIcon(10773, false)};
  std::string temporary = std::string(argv[1]) + ".tmp";
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "// Written by the bitmap generator; do not edit.\n"
                    "#include \"resources/ProgramBitmaps.h\"\n\nnamespace koravel {\nnamespace {\n");
  for (const Picture& p : bitmaps) WriteArray(out, p);
  for (const Picture& p : icons) WriteArray(out, p);
  std::fprintf(out, "const platform::BitmapResource kBitmaps[] = {\n");
  for (const Picture& p : bitmaps)
    std::fprintf(out, "    {%u, %d, %d, kPixels%u},\n", p.id, p.width, p.height, p.id);
  std::fprintf(out, "};\nconst platform::IconResource kIcons[] = {\n");
  for (const Picture& p : icons)
    std::fprintf(out, "    {%u, %d, %d, kPixels%u, 0x%06X},\n", p.id, p.width, p.height, p.id,
                 p.transparent);
  std::fprintf(out, "};\n}  // namespace\n\n"
                    "const platform::BitmapResource* ProgramBitmaps() { return kBitmaps; }\n"
                    "std::size_t ProgramBitmapCount() { return sizeof kBitmaps / sizeof kBitmaps[0]; }\n"
                    "const platform::IconResource* ProgramIcons() { return kIcons; }\n"
                    "std::size_t ProgramIconCount() { return sizeof kIcons / sizeof kIcons[0]; }\n"
                    "\n}  // namespace koravel\n");
  bool ok = std::fclose(out) == 0;
  return ok && std::rename(temporary.c_str(), argv[1]) == 0 ? 0 : 1;
}
