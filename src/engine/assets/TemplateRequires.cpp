/*
 * Collects the registered requirement lists in one process-wide vector, in order of registration,
 * and hands them out read-only.
 */
#include "engine/assets/TemplateRequires.h"

namespace engine {
namespace {

std::vector<TemplateRequires>& Lists() {
    // A function-local static, so it exists before the first static initialiser that registers a
    // list.
    static std::vector<TemplateRequires> lists;
    return lists;
}

} // namespace

bool TemplateRequires::Register(TemplateRequires requires_) {
    Lists().push_back(std::move(requires_));
    return true;
}

const std::vector<TemplateRequires>& TemplateRequires::All() {
    return Lists();
}

} // namespace engine
