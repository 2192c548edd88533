/*
 * Sets texts, sprites, transforms, colours and listeners on elements that may be null, and adds
 * number parsing and vector rotation. Text set by key goes two ways: the looked-up string onto the
 * label, and the key with its arguments onto the label's LangProxy, so that the label can be
 * localised again later. Both sprite setters share LoadSprite, which logs a failure and returns
 * null.
 */
#include "logic/Util.h"

#include "core/LocalAssetMgr.h"
#include "core/NumberFormat.h"
#include "core/TextFormat.h"
#include "engine/log/Log.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/view/Sprite.h"
#include "engine/view/SpriteRenderer.h"
#include "logic/LangProxy.h"
#include "refdata/RefLanguage.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& spriteName, const std::string& atlasName) {
    std::shared_ptr<engine::Sprite> sprite;
    // No path for the name and a failed load both leave the sprite null, so one check below
    // reports either case.
    if (const std::string* path = LocalAssetMgr::Load_UISprite(atlasName, spriteName))
        sprite = engine::Sprite::Load(*path);
    if (!sprite) engine::Log::Error("Sprite is null " + atlasName + "/" + spriteName);
    return sprite;
}

// Adds the proxy on first use, so labels need no preparation. The text must not be null; callers
// check that before.
LangProxy& ProxyOf(engine::Text* text) {
    return *text->GetNode()->GetOrAddComponent<LangProxy>();
}

} // namespace

bool Util::TryDoubleParse(const std::string& str, double& value) {
    std::string error;
    if (NumberFormat::TryParseDouble(str, value, error, NumberFormat::NonFiniteText::Read)) return true;
    engine::Log::Error(str + " Error:" + error);
    return false;
}

void Util::SetText(engine::Text* text, const std::string& str) {
    if (!text) return;
    LangProxy& proxy = ProxyOf(text);
    proxy.isDynamic = true;
    proxy.langKey = str;
    // Clears the arguments left by an earlier SetTextFormat on the same label, which do not belong
    // to the new key.
    proxy.langValue = Payload();
    text->SetText(RefLanguage::GetValue(str));
}

void Util::SetTextFormat(engine::Text* text, const std::string& str, const Payload& objs) {
    if (!text) return;
    LangProxy& proxy = ProxyOf(text);
    proxy.isDynamic = true;
    proxy.langKey = str;
    // The arguments are kept beside the key because the formatted text alone could not be rebuilt
    // in another language.
    proxy.langValue = objs;
    text->SetText(TextFormat::Format(RefLanguage::GetValue(str), objs));
}

// Writes the text directly: no key is looked up and the LangProxy is not touched.
void Util::SetText(engine::Text* text, const DateTime& date) {
    if (!text) return;
    text->SetText(std::to_string(date.Year()) + "-" + std::to_string(date.Month()) + "-" +
                  std::to_string(date.Day()));
}

void Util::SetSprite(engine::UiImage* image, const std::string& spriteName, const std::string& atlasName,
                     bool setNative) {
    if (!image) return;
    // Assigned even when loading failed, so the previous picture does not remain. It has to come
    // before SetNativeSize, which takes its size from the sprite.
    image->sprite = LoadSprite(spriteName, atlasName);
    if (setNative) image->SetNativeSize();
}

void Util::SetSprite(engine::SpriteRenderer* sr, const std::string& spriteName,
                     const std::string& atlasName) {
    if (!sr) return;
    sr->sprite = LoadSprite(spriteName, atlasName);
}

void Util::SetExpandActive(engine::Node* go, bool isActive) {
    // Compares the node's own flag, not whether its parents are active, since that flag is what
    // SetActive changes.
    if (go && go->ActiveSelf() != isActive) go->SetActive(isActive);
}

void Util::SetPosX(engine::Node* trans, float value) {
    if (!trans) return;
    // The position is read, changed in one coordinate and written back whole, so the other two
    // keep their values. It is relative to the parent.
    glm::vec3 p = trans->LocalPosition();
    p.x = value;
    trans->SetLocalPosition(p);
}

void Util::SetPosY(engine::Node* trans, float value) {
    if (!trans) return;
    glm::vec3 p = trans->LocalPosition();
    p.y = value;
    trans->SetLocalPosition(p);
}

void Util::SetPosZ(engine::Node* trans, float value) {
    if (!trans) return;
    glm::vec3 p = trans->LocalPosition();
    p.z = value;
    trans->SetLocalPosition(p);
}

void Util::SetRotX(engine::Node* go, float angle) {
    if (!go) return;
    // Same read and write back as for positions, here on the local Euler angles; the other two go
    // back as they were read.
    glm::vec3 e = go->LocalEulerAngles();
    e.x = angle;
    go->SetLocalEulerAngles(e);
}

void Util::SetRotY(engine::Node* go, float angle) {
    if (!go) return;
    glm::vec3 e = go->LocalEulerAngles();
    e.y = angle;
    go->SetLocalEulerAngles(e);
}

void Util::SetRotZ(engine::Node* go, float angle) {
    if (!go) return;
    glm::vec3 e = go->LocalEulerAngles();
    e.z = angle;
    go->SetLocalEulerAngles(e);
}

void Util::SetScale(engine::Node* trans, float scale) {
    if (trans) trans->SetLocalScale(scale);
}

void Util::SetAlpha(engine::Graphic* graphic, float a) {
    if (graphic) graphic->SetAlpha(a);
}

void Util::SetRGB(engine::Graphic* graphic, const glm::vec3& color) {
    if (graphic) graphic->SetRGB(color);
}

int Util::AddListener(engine::PointerEventTrigger* eventTrigger, engine::PointerEventKind eventType,
                      std::function<void(const engine::PointerEventData&)> action) {
    // A missing trigger gives the id 0, and the action is dropped.
    return eventTrigger ? eventTrigger->AddListener(eventType, std::move(action)) : 0;
}

void Util::RemoveListener(engine::PointerEventTrigger* eventTrigger, engine::PointerEventKind eventType,
                          int action) {
    // Takes the same event kind that was given to AddListener along with the id returned there.
    if (eventTrigger) eventTrigger->RemoveListener(eventType, action);
}

glm::vec3 Util::Rotate(const glm::vec3& source, const glm::vec3& axis, float angle) {
    const float length = glm::length(axis);
    // An axis of almost no length has no direction and dividing by its length would blow up, so
    // the vector comes back unturned.
    if (length < 1e-6f) return source;
    // angleAxis needs a unit axis, hence the division; callers may pass any length. Axis (0, 0, 5)
    // and 90 degrees turn (1, 0, 0) into (0, 1, 0).
    return glm::angleAxis(glm::radians(angle), axis / length) * source;
}
