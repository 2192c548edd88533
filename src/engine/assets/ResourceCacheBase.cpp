#include "engine/assets/ResourceCacheBase.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Never destroyed: caches that are function-local statics unlist themselves at exit in any order.
std::vector<ResourceCacheBase*>& All() {
    static auto* all = new std::vector<ResourceCacheBase*>;
    return *all;
}

} // namespace

ResourceCacheBase::ResourceCacheBase() {
    All().push_back(this);
}

ResourceCacheBase::~ResourceCacheBase() {
    std::erase(All(), this);
}

void ResourceCacheBase::ClearAll() {
    for (ResourceCacheBase* cache : All()) cache->Clear();
}

} // namespace engine
