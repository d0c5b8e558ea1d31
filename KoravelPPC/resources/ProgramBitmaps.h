// The program's pictures, drawn at build time by the bitmap generator.
#pragma once

#include <cstddef>

#include "platform/user.h"

namespace koravel {

const platform::BitmapResource* ProgramBitmaps();
std::size_t ProgramBitmapCount();
const platform::IconResource* ProgramIcons();
std::size_t ProgramIconCount();

}  // namespace koravel
