#pragma once

#include <functional>

namespace engine {

// Called after each flush that wrote the save, so the page can copy it to storage that outlives the tab.
void SetStoreWrittenHook(std::function<void()> hook);

} // namespace engine
