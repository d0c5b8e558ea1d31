// The number of cores this thread may run on: its affinity mask's count,
// which a taskset or a container's limit narrows, unlike
// std::thread::hardware_concurrency(). At least 1.
#pragma once

#include <cstddef>

std::size_t UsableCores();
