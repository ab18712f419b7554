/*
 * Registers the script classes for text styling: Color, TextDiffConfig and TextBaseConfig. The two
 * config classes wrap a native `record`; lambdas here read and write its fields directly, and the
 * other calls are bound to methods of the wrapper types. Colours reach scripts as Color objects
 * but stay in the record as bytes. A script can fill a TextDiffConfig and hand it to a
 * TextBaseConfig through setDiffConfig.
 */
#include "script/classes/classes.h"
#include "script/math_types.h"
#include "script/runtime/binding.h"
#include "script/text_config.h"

namespace tervyn::qjs {

// Each keeps an image path.
template <>
inline constexpr size_t kMaxBytesOf<TextDiffConfigJs> = sizeof(TextDiffConfigJs) + kMaxStringLength;
// C++ wants an explicit specialization declared before the first use that would instantiate the
// primary template for that type, so both stay above the registration functions.
template <>
inline constexpr size_t kMaxBytesOf<TextBaseConfigJs> = sizeof(TextBaseConfigJs) + kMaxStringLength;

namespace {

// The constructor takes no arguments, so a script fills a colour afterwards through set, parse or
// the four channel properties.
void registerColor(Context& context, Context::Module& module) {
    ClassRegistrar<Color>(context, "Color")
        .constructor(module)
        .chainedMethod("set", &Color::set)
        .property("r", &Color::r)
        .property("g", &Color::g)
        .property("b", &Color::b)
        .property("a", &Color::a)
        .method("toString", &Color::toString)
        .chainedMethod("parse", &Color::parse);
}

// Script numbers arrive as int32_t while the level is stored from a uint8_t, so setLevel keeps the
// low eight bits: 255 stays 255 and 256 becomes 0. getLevel widens the value again.
void registerDiffConfig(Context& context, Context::Module& module) {
    using Diff = TextDiffConfigJs;
    ClassRegistrar<Diff>(context, "TextDiffConfig")
        .constructor<std::string, float, float>(module)
        .method("toString", &Diff::toString)
        .method("valid", [](Diff& self) { return self.record.valid(); })
        .method("getImagePath", [](Diff& self) { return self.record.imagePath; })
        .method("isAllLetter", [](Diff& self) { return self.record.allLetters; })
        .chainedMethod("setAllLetter", [](Diff& self, bool all) { self.record.allLetters = all; })
        .chainedMethod("setScale",
                       [](Diff& self, float x, float y) {
                           self.record.scale = {x, y};
                       })
        .method("getScale",
                [](Diff& self) {
                    // A separate vector built at each call. Changing its x or y leaves the record
                    // as it was; a script has to go through setScale.
                    return Vector2{self.record.scale.x, self.record.scale.y};
                })
        .method("getAlpha", [](Diff& self) { return self.record.alpha; })
        .chainedMethod("setAlpha", &Diff::setAlpha)
        .method("getLevel", [](Diff& self) { return int32_t{self.record.level}; })
        .chainedMethod("setLevel", [](Diff& self, int32_t level) { self.record.level = static_cast<uint8_t>(level); });
}

// The colour getters convert from bytes at each call, and setColor converts back. Outline and
// shadow values are read one by one, but no setter for a single one of them is registered:
// setOutlineLayer and setShadowLayer take their place. getDiffConfig builds a new wrapper from
// record.diff.
void registerBaseConfig(Context& context, Context::Module& module) {
    using Base = TextBaseConfigJs;
    ClassRegistrar<Base>(context, "TextBaseConfig")
        .constructor<bool>(module)
        .method("toString", &Base::toString)
        .chainedMethod("setForceOverride", [](Base& self, bool force) { self.record.forceOverride = force; })
        .method("isForceOverride", [](Base& self) { return self.record.forceOverride; })
        .method("getColor", [](Base& self) { return Color::fromBytes(self.record.color); })
        .chainedMethod("setColor", [](Base& self, const Color& color) { self.record.color = color.toBytes(); })
        .method("getOutlineSize", [](Base& self) { return self.record.outlineSize; })
        .method("getOutlineColor", [](Base& self) { return Color::fromBytes(self.record.outlineColor); })
        .chainedMethod("setOutlineLayer", &Base::setOutlineLayer)
        .method("getShadowColor", [](Base& self) { return Color::fromBytes(self.record.shadowColor); })
        .method("getShadowRadius", [](Base& self) { return self.record.shadowRadius; })
        .method("getShadowDistance", [](Base& self) { return self.record.shadowDistance; })
        .method("getShadowAngle", [](Base& self) { return self.record.shadowAngle; })
        .chainedMethod("setShadowLayer", &Base::setShadowLayer)
        .method("getDiffConfig", [](Base& self) { return TextDiffConfigJs(self.record.diff); })
        .chainedMethod("setDiffConfig",
                       [](Base& self, const TextDiffConfigJs& diff) { self.record.diff = diff.record; })
        .chainedMethod("setDiff", &Base::setDiff);
}

}  // namespace

// TextBaseConfig hands out Color and TextDiffConfig objects, so the three classes belong in the
// same context and are registered together.
void registerTextConfigClasses(Context& context, Context::Module& module) {
    registerColor(context, module);
    registerDiffConfig(context, module);
    registerBaseConfig(context, module);
}

}  // namespace tervyn::qjs
