/*
 * Lists enabled labels in LiveList and exchanges their settings with Fields, the alignment going
 * by name rather than by number.
 */
#include "engine/view/Text3D.h"

#include "engine/log/Log.h"
#include "engine/scene/Fields.h"
#include "engine/view/LiveList.h"

namespace engine {

Text3D::~Text3D() {
    LiveList<Text3D>::Remove(m_live);
}

void Text3D::OnEnable() {
    LiveList<Text3D>::Add(this, m_live);
}
void Text3D::OnDisable() {
    LiveList<Text3D>::Remove(m_live);
}

void Text3D::Reflect(Fields& f) {
    f.Field("text", text);
    f.Field("fontSize", fontSize);
    f.Field("color", color);
    // The current alignment's name goes in first and whatever comes back is parsed. An unknown
    // name is logged and the alignment keeps its value.
    std::string align = alignment == Align::Left ? "Left" : alignment == Align::Right ? "Right" : "Center";
    f.Field("alignment", align);
    if (align == "Left")
        alignment = Align::Left;
    else if (align == "Center")
        alignment = Align::Center;
    else if (align == "Right")
        alignment = Align::Right;
    else
        Log::Error("Text3D alignment must be \"Left\", \"Center\" or \"Right\", not \"" + align + "\"");
}

} // namespace engine
