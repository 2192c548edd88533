#pragma once

#include "engine/assets/TemplateRequires.h"
#include "engine/scene/Node.h"

#include <string_view>

namespace engine {

// The parts one piece of code looks up below a node, found through the list it registered, so that
// what runs and what check-data checks cannot drift apart. Every declared child and component is
// looked for at once; when any is missing, one error names the template and the paths, and the caller
// stays off instead of holding a null part. Nothing is allocated unless something is missing, so a
// pooled object may look up its parts as it is handed out.
class Parts {
public:
    Parts(const TemplateRequires& declared, Node& root);

    // Every declared child is there and carries its declared components.
    bool Complete() const { return m_missing == 0; }
    Node& Root() const { return m_root; }
    // A declared child ("." for the root); null when missing. A path the list does not declare is an
    // error: it would escape check-data.
    Node* Child(std::string_view path) const;
    // The component on a declared child; it must be declared too. Null only for an optional part.
    template <class T>
    T* Get(std::string_view path) const {
        Node* node = Find(path, T::StaticTypeName());
        return node ? node->GetComponent<T>() : nullptr;
    }

private:
    // The node at a path declared with `type` ("" for the node itself).
    Node* Find(std::string_view path, std::string_view type) const;
    // The template the root was built from, as the list names it; the root's scene path otherwise.
    std::string Where() const;

    const TemplateRequires& m_declared;
    Node& m_root;
    int m_missing = 0;
};

} // namespace engine
