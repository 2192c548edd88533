#pragma once

// Whether a pooled mask is free or held.
enum class UIMaskState { None = 0, Use = 1 };
