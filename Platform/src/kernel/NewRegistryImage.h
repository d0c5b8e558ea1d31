// The file of a new registry database, schema and mode, made when the layer
// is built (NewRegistryImage_maker.cpp): a first start writes it as it is.
#pragma once

#include <string_view>

namespace platform::detail {

std::string_view NewRegistryImage();

}  // namespace platform::detail
