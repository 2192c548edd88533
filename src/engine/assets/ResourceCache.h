#pragma once

#include "engine/assets/ResourceCacheBase.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Resources of one kind by their path below the assets folder: loaded on the first request, shared
// afterwards. A failed load (null) is not kept, so the next request tries again.
template <class T>
class ResourceCache final : public ResourceCacheBase {
public:
    // The resource cached under `path`, else `load(path)`.
    template <class Load>
    std::shared_ptr<T> Get(std::string_view path, Load&& load) {
        if (auto it = m_items.find(path); it != m_items.end()) return it->second;
        std::shared_ptr<T> loaded = load(std::string(path));
        if (loaded) m_items.emplace(std::string(path), loaded);
        return loaded;
    }

    std::size_t Count() const { return m_items.size(); }
    void Clear() override { m_items.clear(); }

private:
    std::map<std::string, std::shared_ptr<T>, std::less<>> m_items;
};

} // namespace engine
