#include "engine/assets/TemplateRequires.h"

#include <deque>

namespace engine {
namespace {

// A deque: registering a list never moves the ones already handed out.
std::deque<TemplateRequires>& Lists() {
    static std::deque<TemplateRequires> lists;
    return lists;
}

} // namespace

const TemplateRequires& TemplateRequires::Register(TemplateRequires requires_) {
    return Lists().emplace_back(std::move(requires_));
}

std::vector<TemplateRequires> TemplateRequires::All() {
    return {Lists().begin(), Lists().end()};
}

} // namespace engine
