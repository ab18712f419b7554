/*
 * Describes the filter, transform and character classes to the script engine and converts
 * configuration values on their way to a script. Each registrar chain pairs a script name with a
 * native member or a small lambda. The script name of a class can differ from the native one:
 * ComposeContext appears as Context and CharJs as Char.
 */
#include "script/classes/classes.h"
#include "script/runtime/binding.h"
#include "script/text_filter.h"

namespace tervyn::qjs {

// Configuration values. Kinds that no package can write reach the script as null.
template <>
struct Converter<tervyn::Value> {
    using Type = tervyn::Value::Type;

    static Value wrap(Context& context, const tervyn::Value& value) {
        switch (value.type()) {
            // Passed on as a signed 32-bit number, so values from 2^31 up turn negative:
            // 4294967295 arrives as -1. A script gets the unsigned value back with >>> 0.
            case Type::Unsigned: return context.newNumber(static_cast<int32_t>(*value.getIf<uint32_t>()));
            // These four kinds go through a double, which holds every integer exactly only up to
            // 2^53; a larger Integer64 may be rounded.
            case Type::Byte:
            case Type::Integer:
            case Type::Integer64:
            case Type::Float: return context.newNumber(value.asDouble());
            case Type::Boolean: return context.newBool(value.asBool());
            case Type::String: return context.newString(value.asString());
            case Type::Vector: return wrapList(context, *value.getIf<ValueVector>());
            default: return context.null();
        }
    }

    static Value wrapList(Context& context, const ValueVector& list) {
        // Relies on the order of the enumeration, where the kinds before Boolean count as numbers.
        // Only the first element is tested, and the later ones are converted by asFloat whatever
        // their kind. An empty list gives null rather than an empty array, so scripts have to
        // check for null before reading a length.
        if (list.empty() || list.front().type() >= Type::Boolean) return context.null();
        std::vector<float> numbers;
        // Elements are narrowed to float, so an integer such as 16777217 arrives as 16777216.
        for (const tervyn::Value& element : list) numbers.push_back(element.asFloat());
        // The qualifier is needed because this struct's own wrap hides the namespace's function of
        // that name.
        return qjs::wrap(context, numbers);
    }
};

void registerFilterClasses(Context& context) {
    ClassRegistrar<Transform>(context, "Transform")
        .method("reset", &Transform::reset)
        .property("srcPosition", &Transform::srcPosition)
        .property("srcScale", &Transform::srcScale)
        .property("srcRotate", &Transform::srcRotate)
        .property("srcAnchorPoint", &Transform::srcAnchorPoint)
        .property("targetPosition", &Transform::targetPosition)
        .property("targetScale", &Transform::targetScale)
        .property("targetRotate", &Transform::targetRotate)
        .property("targetAnchorPoint", &Transform::targetAnchorPoint);

    // JavaScript calls toString when it turns an object into a string, so joining a filter to a
    // text yields its description. TextFilter binds the same name, along with enableMacro,
    // getComponent and getConfiguration.
    ClassRegistrar<NormalFilter>(context, "NormalFilter")
        .method("enableCVResult", &NormalFilter::enableCVResult)
        .method("enableMacro", &NormalFilter::enableMacro)
        .method("getComponent", &NormalFilter::getComponent)
        .method("getConfiguration", &NormalFilter::getConfiguration)
        .method("toString", &NormalFilter::description)
        .property("visible", &NormalFilter::visible)
        .property("original", &NormalFilter::original)
        .method("getWritingTouchPoint", &NormalFilter::getWritingTouchPoint)
        .method("enableWriting", &NormalFilter::enableWriting)
        .property("writingProgress", &NormalFilter::writingProgress);

    // The lambdas offer plain fields as getter methods. They return by value, so the script is not
    // handed a reference to the field itself.
    ClassRegistrar<ComposeContext>(context, "Context")
        .method("getFilter", &ComposeContext::getFilter)
        .method("getScreenSize", [](ComposeContext& self) { return self.screenSize; })
        .method("getTextureRect", [](ComposeContext& self) { return self.textureRect; });
}

void registerTextFilterClasses(Context& context) {
    ClassRegistrar<TextFilter>(context, "TextFilter")
        .method("enableMacro", &TextFilter::enableMacro)
        .method("getComponent", &TextFilter::getComponent)
        .method("getConfiguration", &TextFilter::getConfiguration)
        .method("toString", &TextFilter::description)
        .property("mergeRender", &TextFilter::mergeRender)
        .property("kokEnabled", &TextFilter::kokEnabled)
        .method("getChar", &TextFilter::getChar)
        .method("getCharCode", &TextFilter::getCharCode)
        .method("getCharsSize", &TextFilter::getCharsSize)
        .method("getTextDirection", &TextFilter::getTextDirection)
        .method("setKokConfig", &TextFilter::setKokConfig)
        .method("setUseStickerTransform", &TextFilter::setUseStickerTransform)
        .method("getScale", &TextFilter::getScale);

    using Config = std::shared_ptr<TextBaseConfigJs>;
    // A script can move, scale, turn and fade a character but cannot replace `original`, which
    // getWidth and getHeight dereference without a test; it must be set before either is called.
    // The two config setters store a shared pointer, so the character keeps its configuration
    // alive after the script has let go of it.
    ClassRegistrar<CharJs>(context, "Char")
        .method("reset", &CharJs::reset)
        .readOnlyProperty("code", &CharJs::code)
        .method("isSpace", &CharJs::isSpace)
        .method("drawsNothing", &CharJs::drawsNothing)
        .property("position", &CharJs::position)
        .property("scale", &CharJs::scale)
        .property("rotate", &CharJs::rotate)
        .property("anchorPoint", &CharJs::anchorPoint)
        .readOnlyProperty("originalLocal", &CharJs::originalLocal)
        .readOnlyProperty("original", &CharJs::original)
        .method("getWidth", [](CharJs& self) { return self.original->getSize()->x; })
        .method("getHeight", [](CharJs& self) { return self.original->getSize()->y; })
        .property("alpha", &CharJs::alpha)
        .property("kokOffset", &CharJs::kokOffset)
        .method("getWritingTouchPoint", &CharJs::getWritingTouchPoint)
        .property("writingEnabled", &CharJs::writingEnabled)
        .property("writingProgress", &CharJs::writingProgress)
        .method("setKokConfig", [](CharJs& self, Config config) { self.kokConfig = std::move(config); })
        .method("setTextConfig", [](CharJs& self, Config config) { self.textConfig = std::move(config); });
}

}  // namespace tervyn::qjs
