#pragma once

namespace test {

// Puts every owner of process-wide state back to its first state: the log, the seeded generator, time,
// input, the screen size, the engine's frame modules, the store, the resource root and every resource
// cache, every manager, the record tables, the clock shift. The test main calls it before each test.
void ResetGlobals();

} // namespace test
