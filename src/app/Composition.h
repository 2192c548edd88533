#pragma once

#include "platform/Options.h"

namespace app {

// The publisher layer as the command line sets it up: analytics to the data directory, and the advert
// provider's behaviour (--ads). Needs the first scene, where the provider lives.
void WireLogic(const platform::Options& options);

} // namespace app
