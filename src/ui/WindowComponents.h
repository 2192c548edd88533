#pragma once

// Every component type of the window framework and the game's windows, so templates can name them.
void RegisterWindowComponents();
