/*
 * Hands out scene objects by key. A fetch by name tries a recycled object, then one reserved
 * ahead, then a new instance of a cached template; a fetch by node skips the reserved ones.
 * Recycle enters an object in both poolDic and m_free and Fetch removes it from both, so the two
 * must change together. Init has to run first, because recycling and reserving use poolTrans as a
 * parent.
 */
#include "core/ObjectPool.h"

#include "core/LocalAssetMgr.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <limits>

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";
} // namespace

void ObjectPool::Init() {
    poolTrans = engine::Scene::Current().CreateNode("Pool");
}

engine::Node* ObjectPool::Fetch(std::string_view key, engine::Node* parentTrans) {
    auto it = poolDic.find(key);
    if (it == poolDic.end() || it->second.empty()) return nullptr;
    engine::Node* o = it->second.front();
    it->second.erase(it->second.begin());
    // An object that leaves the pool must leave m_free too, or its next Recycle would be refused
    // as a second one.
    if (const auto free = std::lower_bound(m_free.begin(), m_free.end(), o);
        free != m_free.end() && *free == o)
        m_free.erase(free);
    o->SetParent(parentTrans, true);
    return o;
}

engine::Node* ObjectPool::Finish(engine::Node* o, std::string_view key, bool isResetPos) {
    // The name is set before activation because key may be a view of m_key, which a fetch made by
    // a waking component would overwrite. The pose also comes first, so the object wakes where it
    // will stand.
    o->SetName(key);
    if (isResetPos) {
        o->SetLocalPosition(glm::vec3(0.0f));
        o->SetLocalEulerAngles(glm::vec3(0.0f));
    }
    o->SetActive(true);
    return o;
}

engine::Node* ObjectPool::Instantiate(const Source& s, engine::Node* parentTrans) {
    return s.node ? engine::Assets::Clone(*s.node, parentTrans)
                  : engine::Assets::Instantiate(s.tmpl, parentTrans);
}

engine::Node* ObjectPool::GetGO(const char* path, std::string_view name, engine::Node* parentTrans,
                                bool isResetPos) {
    m_key.assign(name);
    m_key += kCloneSuffix;
    if (engine::Node* o = Fetch(m_key, parentTrans)) return Finish(o, m_key, isResetPos);

    // A reserved object stands in for a new instance: the template's local pose under the new parent.
    if (auto reserved = m_reserved.find(m_key); reserved != m_reserved.end() && !reserved->second.empty()) {
        engine::Node* o = reserved->second.front();
        reserved->second.erase(reserved->second.begin());
        o->SetParent(parentTrans, false);
        return Finish(o, m_key, isResetPos);
    }
    // A new instance wakes up inside Instantiate and may fetch from the pool itself.
    const std::string key = m_key;
    engine::Node* o = Create(path, name, parentTrans);
    return o ? Finish(o, key, isResetPos) : nullptr;
}

engine::Node* ObjectPool::Create(const char* path, std::string_view name, engine::Node* parentTrans) {
    engine::Node* o = nullptr;
    // The cache key is the name without the path, so path is read only when a name is first
    // loaded.
    if (auto cached = GODic.find(name); cached != GODic.end()) {
        o = Instantiate(cached->second, parentTrans);
    } else {
        const engine::Template* t = LocalAssetMgr::Load_Prefab(
            path ? std::string(path) + "/" + std::string(name) : std::string(name));
        if (!t) return nullptr;
        o = engine::Assets::Instantiate(*t, parentTrans);
        GODic.emplace(std::string(name), Source{*t, nullptr});
    }
    if (!o) engine::Log::Error("ObjectPool: cannot instantiate " + std::string(name));
    return o;
}

void ObjectPool::Reserve(const char* path, std::string_view name, int count, bool wake) {
    ReserveUpTo(path, name, count, wake, std::numeric_limits<int>::max());
}

void ObjectPool::ReserveLater(const char* path, std::string_view name, int count, bool wake) {
    // A null path is stored as empty text, and ReserveSome turns it back into null; otherwise
    // Create would put a slash before the name.
    m_queued.push_back(Queued{path ? path : "", std::string(name), count, wake});
}

bool ObjectPool::ReserveSome(int objects) {
    // With a budget of 8, an entry lacking 5 and a second lacking 6, this call makes 5 and then 3
    // and returns true. The next call makes the last 3 and returns false.
    while (objects > 0 && m_nextQueued < m_queued.size()) {
        const Queued q = m_queued[m_nextQueued]; // what it makes may queue more
        const int made =
            ReserveUpTo(q.path.empty() ? nullptr : q.path.c_str(), q.name, q.count, q.wake, objects);
        // Using up the budget exactly leaves the entry current even if it is complete; the next
        // call then makes 0 for it and moves on. A result of -1 also moves on, and costs no
        // budget.
        if (made < objects) ++m_nextQueued; // done, or its template cannot be had
        objects -= std::max(made, 0);
    }
    if (m_nextQueued < m_queued.size()) return true;
    m_queued.clear();
    m_nextQueued = 0;
    return false;
}

void ObjectPool::ReserveAll() {
    while (ReserveSome(std::numeric_limits<int>::max())) {
    }
}

int ObjectPool::ReserveUpTo(const char* path, std::string_view name, int count, bool wake, int limit) {
    const std::string key = std::string(name) + std::string(kCloneSuffix);
    const auto free = poolDic.find(key);
    std::vector<engine::Node*>& reserved = m_reserved[key];
    // Recycled objects count as waiting too: with 3 reserved, 2 recycled and a count of 10, 5 are
    // lacking, and a limit of 4 makes 4 of them now.
    int have = static_cast<int>(reserved.size());
    if (free != poolDic.end()) have += static_cast<int>(free->second.size());
    if (!m_asleep) {
        m_asleep = engine::Scene::Current().CreateNode("Reserved");
        m_asleep->SetActive(false);
        m_asleep->SetParent(poolTrans, false);
    }
    int made = 0;
    for (int k = have; k < count && made < limit; ++k, ++made) {
        // The parent decides whether the object wakes: under the pool root it does so at once,
        // under the inactive node not until it is handed out.
        engine::Node* o = Create(path, name, wake ? poolTrans : m_asleep);
        if (!o) return -1;
        o->SetName(key);
        // Keeping the local pose here and again in GetGO lets the object arrive with its
        // template's pose under the final parent.
        if (wake) o->SetParent(m_asleep, false);
        reserved.push_back(o);
    }
    return made;
}

engine::Node* ObjectPool::GetGO(engine::Node* go, engine::Node* parentTrans, bool isResetPos) {
    if (!go) {
        engine::Log::Error("ObjectPool: no template object given");
        return nullptr;
    }
    m_key.assign(go->Name());
    m_key += kCloneSuffix;
    if (engine::Node* o = Fetch(m_key, parentTrans)) return Finish(o, m_key, isResetPos);

    // Copied because a component waking inside Instantiate may fetch from the pool and overwrite
    // m_key.
    const std::string key = m_key;
    auto cached = GODic.find(key);
    if (cached == GODic.end()) cached = GODic.emplace(key, Source{{}, go}).first;
    engine::Node* o = Instantiate(cached->second, parentTrans);
    if (!o) {
        engine::Log::Error("ObjectPool: cannot instantiate " + key);
        return nullptr;
    }
    return Finish(o, key, isResetPos);
}

engine::Node* ObjectPool::Recycle(engine::Node* o, bool isResetParent) {
    if (!o) {
        engine::Log::Error("ObjectPool: Recycle of a missing object");
        return nullptr;
    }
    const auto free = std::lower_bound(m_free.begin(), m_free.end(), o);
    if (free != m_free.end() && *free == o) {
        engine::Log::Error("ObjectPool: Recycle of " + o->Name() + ", which is already in the pool");
        return o;
    }
    // Inserting at the lower bound keeps m_free sorted for the binary searches. It happens before
    // deactivation, so a disable callback that recycles the same object again is caught above.
    m_free.insert(free, o);
    auto it = poolDic.find(o->Name());
    if (it == poolDic.end()) it = poolDic.emplace(o->Name(), std::vector<engine::Node*>{}).first;
    it->second.push_back(o);
    if (isResetParent) o->SetParent(poolTrans, true);
    o->SetActive(false);
    // Last, so that what its disable callbacks begin ends with the old life too.
    o->Renew();
    return o;
}

void ObjectPool::Clear() {
    poolDic.clear();
    m_free.clear();
    m_reserved.clear();
    m_queued.clear();
    // The index has to return to 0 with the emptied queue, or entries queued later would be
    // skipped. The null m_asleep makes the next reservation create a new inactive parent.
    m_nextQueued = 0;
    m_asleep = nullptr;
    GODic.clear();
}
