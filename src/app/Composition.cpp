#include "app/LogicWiring.h"

#include "engine/log/Log.h"
#include "logic/sdk/AdManager.h"
#include "logic/sdk/SDKBundle.h"
#include "platform/Session.h"

namespace app {

void WireLogic(const platform::Options& options) {
    SDKBundle::SetOutput(platform::Session::DataDirFor(options) + "/analytics.jsonl");
    const std::optional<AdMode> mode = AdManager::ParseMode(options.ads);
    if (!mode) engine::Log::Error("unknown advert mode " + options.ads + ", adverts are ready");
    // Created now, so that the first advert loads from the start of the run.
    AdManager::Instance().SetMode(mode.value_or(AdMode::Ready));
}

} // namespace app
