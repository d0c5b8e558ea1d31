// Marks the classes and functions that libFinlet.so exports; everything else
// is built with hidden visibility.
#pragma once

#define FINLET_API __attribute__((visibility("default")))
