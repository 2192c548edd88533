#pragma once

#include "render/GlState.h"

namespace render {

// Issues a recorded frame's calls again, in order, with nothing around them: the cost of the frame's
// GL work alone. Buffer contents come from the recording and go up with the same calls; programs,
// vertex arrays and textures are those of the renderer that recorded it, which must still be alive.
void Replay(const GlRecording& recording);

} // namespace render
