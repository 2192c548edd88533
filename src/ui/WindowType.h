#pragma once

// Which canvas a window lives on, lowest first.
enum class WindowType { Normal = 0, Modal = 1, Tips = 2, System = 3 };
