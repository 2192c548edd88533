#pragma once

namespace engine {

// What every resource cache shares: each one is listed while it exists, so that all of them empty at
// once when the resource root changes (a cached resource of the old root would be stale).
class ResourceCacheBase {
public:
    ResourceCacheBase(const ResourceCacheBase&) = delete;
    ResourceCacheBase& operator=(const ResourceCacheBase&) = delete;

    virtual void Clear() = 0;
    // Empties every resource cache of the process.
    static void ClearAll();

protected:
    ResourceCacheBase();
    virtual ~ResourceCacheBase();
};

} // namespace engine
