// Test binaries check message shapes strictly, as a debug build does, whatever the build type.
#include "core/SendShape.h"

namespace {
[[maybe_unused]] const bool g_strict = (SendShape::SetStrict(true), true);
} // namespace
