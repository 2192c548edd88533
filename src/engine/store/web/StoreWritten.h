#pragma once

#include <functional>

namespace engine {

// Called after each flush that wrote the save, so the page can copy it to storage that outlives the tab.
void SetStoreWrittenHook(std::function<void()> hook);
// Another tab of the page holds the save (the page asks the browser before the game starts): the store
// opened next reads it and writes nothing.
void SetStoreHeldElsewhere(bool held);

} // namespace engine
