#pragma once

#include "core/DateTime.h"
#include "core/Payload.h"
#include "engine/scene/Node.h"
#include "engine/ui/PointerEventData.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Graphic;
class PointerEventTrigger;
class SpriteRenderer;
class Text;
class UiImage;
} // namespace engine

// Thin setters for scene and interface elements; each does nothing for a missing element.
class Util {
public:
    // False, with `value` 0 and the log str + " Error:" + the reason, when str is not a number.
    static bool TryDoubleParse(const std::string& str, double& value);

    // Localises the label from the key `str` and keeps the key on its LangProxy for language changes.
    static void SetText(engine::Text* text, const std::string& str);
    // The same with the looked-up text formatted with `objs`.
    static void SetTextFormat(engine::Text* text, const std::string& str, const Payload& objs);
    // "year-month-day", unpadded.
    static void SetText(engine::Text* text, const DateTime& date);

    // Loads "Atlas/" + atlasName + "/" + spriteName; a missing sprite logs and leaves the image without
    // one. With setNative the image takes the sprite's own size.
    static void SetSprite(engine::UiImage* image, const std::string& spriteName, const std::string& atlasName,
                          bool setNative);
    static void SetSprite(engine::SpriteRenderer* sr, const std::string& spriteName,
                          const std::string& atlasName);

    // Writes the active flag only when it differs, so an unchanged object gets no callbacks.
    static void SetExpandActive(engine::Node* go, bool isActive);
    static void SetPosX(engine::Node* trans, float value);
    static void SetPosY(engine::Node* trans, float value);
    static void SetPosZ(engine::Node* trans, float value);
    static void SetRotX(engine::Node* go, float angle);
    static void SetRotY(engine::Node* go, float angle);
    static void SetRotZ(engine::Node* go, float angle);
    static void SetScale(engine::Node* trans, float scale);
    // Keeps red, green and blue.
    static void SetAlpha(engine::Graphic* graphic, float a);
    // Keeps the alpha.
    static void SetRGB(engine::Graphic* graphic, const glm::vec3& color);

    // Returns the listener's id, which RemoveListener takes.
    static int AddListener(engine::PointerEventTrigger* eventTrigger, engine::PointerEventKind eventType,
                           std::function<void(const engine::PointerEventData&)> action);
    static void RemoveListener(engine::PointerEventTrigger* eventTrigger, engine::PointerEventKind eventType,
                               int action);

    // `source` turned by `angle` degrees about `axis`.
    static glm::vec3 Rotate(const glm::vec3& source, const glm::vec3& axis, float angle);

    template <class T>
    static T* AddMissingComponent(engine::Node* go) {
        return go ? go->GetOrAddComponent<T>() : nullptr;
    }
    template <class T>
    static T* GetChildControl(engine::Node* obj, std::string_view path) {
        engine::Node* child = obj ? obj->Find(path) : nullptr;
        return child ? child->GetComponent<T>() : nullptr;
    }
};
