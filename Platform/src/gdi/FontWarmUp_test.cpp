/*
 * Checks that fonts measured on several threads during the warm-up get the same sizes as fonts
 * measured once it is over. One shared list of font descriptions is turned into faces on each
 * thread, every face yields three numbers, and the resulting lists are compared as a whole.
 */
#include "gdi/FontWarmUp.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "gdi/FontFace.h"

namespace {

using platform::gdi::FontFace;
using platform::gdi::FontWarmUp;

struct Measured {
  int height;
  int averageWidth;
  int textWidth;
  bool operator==(const Measured&) const = default;
};

LOGFONTW Font(const char16_t* face, LONG height, LONG weight, BYTE pitchAndFamily = 0) {
  LOGFONTW f{};
  f.lfHeight = height;
  f.lfWeight = weight;
  f.lfPitchAndFamily = pitchAndFamily;
  // Stops one short of the array, so the zeroed last element remains as terminator.
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) f.lfFaceName[i] = face[i];
  return f;
}

// The makers may call this at the same moment; a function-local static is initialised once even
// then.
const std::vector<LOGFONTW>& Fonts() {
  static const std::vector<LOGFONTW> fonts{Font(u"Tahoma", -13, FW_NORMAL), Font(u"Tahoma", -13, FW_BOLD),
                                           Font(u"Courier New", 12, FW_NORMAL), Font(u"", -11, FW_NORMAL, FF_ROMAN),
                                           Font(u"Not Installed", -16, FW_SEMIBOLD)};
  return fonts;
}

std::vector<Measured> MeasureAll() {
  const std::u16string text = u"Checking 1,234.56";
  std::vector<Measured> measured;
  for (const LOGFONTW& f : Fonts()) {
    FontFace face(f);
    measured.push_back({face.height(), face.averageWidth(),
                        face.layout(text.data(), static_cast<int>(text.size())).width});
  }
  return measured;
}

// Fonts made on other threads while the warm-up still runs wait for it and
// come out as those made after it.
TEST(FontWarmUp, FontsMadeWhileItRunsOnAnotherThreadMatchThoseMadeAfterIt) {
  FontWarmUp::StartInBackground();
  std::vector<std::vector<Measured>> during(3);
  std::vector<std::thread> makers;
  // Each thread writes just its own element, and the outer vector already has its final size, so
  // the references stay valid.
  for (std::vector<Measured>& result : during) makers.emplace_back([&result] { result = MeasureAll(); });
  for (std::thread& maker : makers) maker.join();
  FontWarmUp::Wait();
  const std::vector<Measured> after = MeasureAll();
  for (const std::vector<Measured>& result : during) EXPECT_EQ(after, result);
  for (const Measured& m : after) EXPECT_GT(m.textWidth, 0);
}

}  // namespace
