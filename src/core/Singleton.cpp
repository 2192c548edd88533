#include "core/Singleton.h"

#include <cstddef>
#include <vector>

namespace {

std::vector<void (*)()>& Resets() {
    static auto* resets = new std::vector<void (*)()>;
    return *resets;
}

} // namespace

void ISingleton::ResetAll() {
    // By index: a constructor may create another manager, which joins the list.
    for (std::size_t i = 0; i < Resets().size(); ++i) Resets()[i]();
}

void ISingleton::Track(void (*reset)()) {
    Resets().push_back(reset);
}
