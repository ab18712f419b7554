#pragma once

#include <string>
#include <vector>

#include "doodle/brush/cubic_curve.h"
#include "doodle/brush/shared.h"
#include "render/base/value.h"

namespace tervyn {

// The settings store of the brush engine. Its getters give their fallback for a missing key.
class KisValueMap : public KisShared {
public:
    KisValueMap() = default;
    explicit KisValueMap(ValueMap values) : values_(std::move(values)) {}

    virtual void assignFrom(const ValueMap& values) { values_ = values; }
    // Keys that the target already has keep their values.
    virtual void exportTo(ValueMap& target) const { target.insert(values_.begin(), values_.end()); }

    bool empty() const { return values_.empty(); }
    bool contains(const std::string& key) const { return values_.contains(key); }
    // An empty value for a missing key.
    const Value& lookup(const std::string& key) const { return ValueMapFind(values_, key); }
    bool tryLookup(const std::string& key, Value& value) const;
    void setValue(const std::string& key, Value value) { values_[key] = std::move(value); }
    void remove(const std::string& key) { values_.erase(key); }
    std::vector<std::string> keys() const;

    // Only a text counts; numbers give the fallback.
    std::string stringValue(const std::string& key, const std::string& fallback) const;
    int32_t intValue(const std::string& key, int32_t fallback) const;
    // Unlike intValue, this reads bytes, fractions and booleans as 0.
    int64_t int64Value(const std::string& key, int64_t fallback) const;
    double doubleValue(const std::string& key, double fallback) const;
    float floatValue(const std::string& key, float fallback) const;
    bool boolValue(const std::string& key, bool fallback) const;
    // Empty unless the key holds a map.
    KisValueMap mapValue(const std::string& key) const;
    // Throws as CubicCurve::fromString does.
    CubicCurve curveValue(const std::string& key, const CubicCurve& fallback) const;

private:
    ValueMap values_;
};

// Settings refer to an object that they do not own by its address.
inline Value addressValue(const void* object) {
    return Value(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)));
}

template <class T>
T* objectAt(const KisValueMap& settings, const std::string& key) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(settings.int64Value(key, 0)));
}

}  // namespace tervyn
