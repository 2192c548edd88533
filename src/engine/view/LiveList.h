#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The enabled instances of one component type, in the order they were enabled, so the renderer and
// queries such as the main camera need no walk over the scene.
template <class T>
class LiveList {
public:
    static const std::vector<T*>& All() { return List(); }
    static void Add(T* item) { List().push_back(item); }
    static void Remove(T* item) {
        std::vector<T*>& list = List();
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

} // namespace engine
