#pragma once

namespace engine {

// Registers every UI component type with the ComponentRegistry, so templates can name them.
void RegisterUiComponents();

} // namespace engine
