/*
 * Starts a load, then rereads the caller's counter once per frame.
 */
#include "refdata/BaseRefDataMgr.h"

engine::Routine RunTableLoad(std::function<void()> load, const int& pendings) {
    load();
    while (pendings > 0) co_await engine::NextFrame{};
}
