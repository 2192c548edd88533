/*
 * Binds each window setting to its key in the template, enums through Enum and the rest through
 * Field; renaming a key cuts off templates that still use it.
 */
#include "ui/WindowInfo.h"

#include "engine/scene/Fields.h"

void WindowInfo::Reflect(engine::Fields& f) {
    f.Enum("windowType", windowType);
    f.Enum("openAnimType", openAnimType);
    f.Enum("closeAnimType", closeAnimType);
    f.Field("animTime", animTime);
    f.Field("closeOnEmpty", closeOnEmpty);
    f.Field("mask", mask);
    f.Field("color", color);
    f.Field("defaultPos", defaultPos);
    f.Field("openPos", openPos);
    f.Enum("inEaseType", inEaseType);
    f.Enum("outEaseType", outEaseType);
    f.Field("group", group);
}
