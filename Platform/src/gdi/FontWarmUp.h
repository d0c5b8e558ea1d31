// Loading the fonts once: the layer's fontconfig configuration and its
// default face. A program can start it on a thread of its own, so that it
// runs beside the rest of its start; every font made waits for it first.
#pragma once

namespace platform::gdi {

class FontWarmUp {
 public:
  // Starts it on a new thread, which takes the caller's signal mask and
  // then, with nothing waiting for it, makes the stock face's fonts, draws
  // a first glyph (so that the first text drawn finds the glyph cache
  // made) and lists the installed families.
  static void StartInBackground();
  // Runs it on this thread unless it has run; while another thread runs
  // it, waits until it is done.
  static void Wait();

 private:
  static void Run();
};

}  // namespace platform::gdi
