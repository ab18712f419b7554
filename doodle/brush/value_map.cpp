/*
 * Reads typed values out of a loosely typed settings map. The getters go through lookup(), which
 * gives an empty value for a missing key, so a missing key and a stored null both end in the
 * fallback. Values of another type are converted, turned into 0 or replaced by the fallback,
 * depending on the getter.
 */
#include "doodle/brush/value_map.h"

#include "platform/text.h"

namespace tervyn {

bool KisValueMap::tryLookup(const std::string& key, Value& value) const {
    // Tells a missing key from a stored null, which lookup() alone cannot; `value` stays untouched
    // on false.
    if (!contains(key)) return false;
    value = lookup(key);
    return true;
}

std::vector<std::string> KisValueMap::keys() const {
    std::vector<std::string> result;
    for (const auto& entry : values_) result.push_back(entry.first);
    return result;
}

std::string KisValueMap::stringValue(const std::string& key, const std::string& fallback) const {
    const auto* text = lookup(key).getIf<std::string>();
    return text ? *text : fallback;
}

int32_t KisValueMap::intValue(const std::string& key, int32_t fallback) const {
    const Value& value = lookup(key);
    return value.isNull() ? fallback : value.asInt();
}

int64_t KisValueMap::int64Value(const std::string& key, int64_t fallback) const {
    const Value& value = lookup(key);
    if (const auto* number = value.getIf<int32_t>()) return *number;
    if (const auto* number = value.getIf<uint32_t>()) return *number;
    if (const auto* number = value.getIf<int64_t>()) return *number;
    // Addresses stored by addressValue arrive here. One above the signed range turns negative, and
    // objectAt's cast restores it.
    if (const auto* number = value.getIf<uint64_t>()) return static_cast<int64_t>(*number);
    if (const auto* handle = value.getIf<Value::Handle>()) return reinterpret_cast<intptr_t>(handle->pointer);
    // Text without a leading number gives 0, not the fallback.
    if (const auto* text = value.getIf<std::string>()) return parseInteger(*text).value_or(0);
    return value.isNull() ? fallback : 0;
}

double KisValueMap::doubleValue(const std::string& key, double fallback) const {
    const Value& value = lookup(key);
    return value.isNull() ? fallback : value.asDouble();
}

float KisValueMap::floatValue(const std::string& key, float fallback) const {
    const Value& value = lookup(key);
    return value.isNull() ? fallback : value.asFloat();
}

bool KisValueMap::boolValue(const std::string& key, bool fallback) const {
    const Value& value = lookup(key);
    return value.isNull() ? fallback : value.asBool();
}

KisValueMap KisValueMap::mapValue(const std::string& key) const {
    const auto* map = lookup(key).getIf<ValueMap>();
    // The result is a copy, so changes to it do not reach this map.
    return map ? KisValueMap(*map) : KisValueMap();
}

CubicCurve KisValueMap::curveValue(const std::string& key, const CubicCurve& fallback) const {
    CubicCurve curve = fallback;
    // An empty text or a value that is not text leaves the fallback curve in place.
    if (const std::string text = stringValue(key, ""); !text.empty()) curve.fromString(text);
    return curve;
}

}  // namespace tervyn
