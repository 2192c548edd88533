#pragma once

#include "core/Payload.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Text;
}

// Keeps a label in the current language: localised once when created (from its authored key, or its
// own text) unless code set it first, and again on every LangChange with the key and values last set.
class LangProxy : public engine::Component {
    ENGINE_COMPONENT(LangProxy)
public:
    ~LangProxy() override;

    std::string key;     // authored
    std::string langKey; // the key last set
    Payload langValue;   // the values last set by SetTextFormat
    bool isDynamic = false;
    engine::Text* txt = nullptr;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnLangChange(const Payload& _objs);
};
