#pragma once

#include "platform/GameHooks.h"
#include "platform/Options.h"

#include <memory>

namespace app {

class Autoplay;
class Script;

// The game as the platform loops see it: boot, scripted input (when `script` is given) or the bot's taps
// (when `bot` is), state dump.
platform::GameHooks MakeGameHooks(const platform::Options& options,
                                  const std::shared_ptr<Script>& script = nullptr,
                                  const std::shared_ptr<Autoplay>& bot = nullptr);

} // namespace app
