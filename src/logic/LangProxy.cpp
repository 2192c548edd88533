/*
 * Fills a text label from the language table on waking and again at each LangChange. The
 * destructor removes the handler that Awake registered, so the bus does not call a destroyed
 * component.
 */
#include "logic/LangProxy.h"

#include "core/Send.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "logic/Util.h"
#include "refdata/RefLanguage.h"

LangProxy::~LangProxy() {
    Send::UnregisterMsg(SendType::LangChange, this, &LangProxy::OnLangChange);
}

void LangProxy::Reflect(engine::Fields& f) {
    f.Field("key", key);
}

void LangProxy::Awake() {
    txt = GetNode()->GetComponent<engine::Text>();
    if (txt && !isDynamic) {
        langKey = key.empty() ? txt->GetText() : key;
        txt->SetText(RefLanguage::GetValue(langKey));
    }
    Send::RegisterMsg(SendType::LangChange, this, &LangProxy::OnLangChange);
}

void LangProxy::OnLangChange(const Payload&) {
    // Without stored values the key's text is shown as it is; with them it is formatted again in
    // the new language.
    if (langValue.Empty())
        Util::SetText(txt, langKey);
    else
        Util::SetTextFormat(txt, langKey, langValue);
}
