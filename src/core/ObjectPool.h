#pragma once

#include "core/Singleton.h"
#include "engine/assets/Assets.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}

// Reuses scene objects instead of creating and destroying them. An object's pool key is its template
// name followed by "(Clone)": every object handed out carries that name, and Recycle files an object
// under its current name. Templates are loaded from "Prefab/..." once and cached.
class ObjectPool : public Singleton<ObjectPool> {
public:
    // A cached template: a resource template (kept by the pool itself, so it outlives the resource
    // cache) or a live node used as one.
    struct Source {
        engine::Template tmpl;
        engine::Node* node = nullptr;
    };

    std::map<std::string, std::vector<engine::Node*>, std::less<>>
        poolDic;                                      // free objects per key, oldest first
    std::map<std::string, Source, std::less<>> GODic; // loaded templates by name

    // Creates the pool root "Pool", the default parent of pooled objects.
    void Init();
    engine::Node* PoolTrans() const { return poolTrans; }
    engine::Node* GetTrans() const { return poolTrans; }

    // The core fetch: the oldest free object of `name` (re-parented under `parentTrans`, keeping its world
    // pose), or a new instance of the template "Prefab/" + path + "/" + name ("Prefab/" + name without a
    // path). The object is named name + "(Clone)", with local position and rotation zeroed when
    // `isResetPos`, and activated. Null when the template cannot be loaded (the loader logs why).
    engine::Node* GetGO(const char* path, std::string_view name, engine::Node* parentTrans, bool isResetPos);
    // The same with a template node given directly; the key is its name + "(Clone)".
    engine::Node* GetGO(engine::Node* go, engine::Node* parentTrans, bool isResetPos);

    engine::Node* Get(std::string_view name, engine::Node* parentTrans, bool isResetPos) {
        return GetGO(nullptr, name, parentTrans, isResetPos);
    }
    engine::Node* Get(std::string_view name, bool isResetPos) {
        return GetGO(nullptr, name, poolTrans, isResetPos);
    }
    engine::Node* Get(const char* path, std::string_view name, engine::Node* parentTrans, bool isResetPos) {
        return GetGO(path, name, parentTrans, isResetPos);
    }
    engine::Node* Get(const char* path, std::string_view name, bool isResetPos) {
        return GetGO(path, name, poolTrans, isResetPos);
    }
    engine::Node* Get(engine::Node* go, engine::Node* parentTrans, bool isResetPos) {
        return GetGO(go, parentTrans, isResetPos);
    }

    // Makes at least `count` objects of the template wait in the pool, creating the missing ones now,
    // so that later fetches create none. A fetch takes one only when no recycled object is free, and
    // places it as a new instance would be placed. With `wake` each wakes now (Awake, OnEnable, and
    // what they allocate) and then sleeps; without, it first wakes when handed out, as a new instance
    // would: for what draws random numbers as it wakes (particles).
    void Reserve(const char* path, std::string_view name, int count, bool wake);
    // The same, queued: made a few objects at a time by ReserveSome, so that no one frame pays for all.
    void ReserveLater(const char* path, std::string_view name, int count, bool wake);
    // Makes up to `objects` of what is queued, in the order queued; false once nothing waits.
    bool ReserveSome(int objects);
    // Makes everything still queued.
    void ReserveAll();
    bool ReservePending() const { return m_nextQueued < m_queued.size(); }

    // Files `o` under its current name, under the pool root when `isResetParent`, and deactivates it.
    // Its life moves on (Node::Renew), so tweens, delayed calls and routines begun on it end quietly. An
    // object already in the pool is a logged error that changes nothing.
    engine::Node* Recycle(engine::Node* o, bool isResetParent);

    // Forgets every pooled object and template without destroying anything.
    void Clear();

private:
    engine::Node* Fetch(std::string_view key, engine::Node* parentTrans);
    engine::Node* Finish(engine::Node* o, std::string_view key, bool isResetPos);
    // A new instance of the template, loaded and cached on first use; null (logged) when it cannot be had.
    engine::Node* Create(const char* path, std::string_view name, engine::Node* parentTrans);
    static engine::Node* Instantiate(const Source& s, engine::Node* parentTrans);
    // Makes up to `limit` of the objects that `name` lacks to `count` waiting; how many it made, or -1
    // when the template cannot be had.
    int ReserveUpTo(const char* path, std::string_view name, int count, bool wake, int limit);

    struct Queued {
        std::string path; // empty: none
        std::string name;
        int count = 0;
        bool wake = false;
    };
    std::vector<Queued> m_queued;
    std::size_t m_nextQueued = 0;

    engine::Node* poolTrans = nullptr;
    std::vector<engine::Node*> m_free; // every free object, sorted by address: finds a second recycle
    // Per key, objects made ahead and never handed out: taken only when no recycled one is free.
    std::map<std::string, std::vector<engine::Node*>, std::less<>> m_reserved;
    // Their inactive parent: an inactive subtree costs no frame anything, however many wait in it.
    engine::Node* m_asleep = nullptr;
    std::string m_key; // reused so that a fetch builds its key without allocating
};
