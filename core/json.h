// Checked reading of JSON: a missing member or one of another type gives nothing, never a crash.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct cJSON;

namespace tervyn {

// A value inside a JsonDocument, which must outlive it; false when there is no such value.
class Json {
public:
    Json() = default;
    explicit Json(const cJSON* node) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isNumber() const;
    bool isBool() const;

    // The member of an object. Names compare without case.
    Json operator[](const char* name) const;
    // The element of an array.
    Json at(size_t index) const;
    // The elements of an array or the members of an object; none for any other value.
    std::vector<Json> children() const;
    // The name of a member.
    std::string_view name() const;

    // Only finite numbers count.
    std::optional<double> number() const;
    std::optional<std::string> string() const;

    double doubleOr(double fallback) const { return number().value_or(fallback); }
    // These two saturate. Integers drop their fraction, and true and false are 1 and 0.
    float floatOr(float fallback) const;
    int32_t intOr(int32_t fallback) const;
    // A number is true unless it is 0.
    bool boolOr(bool fallback) const;
    std::string stringOr(std::string_view fallback = {}) const { return string().value_or(std::string(fallback)); }

    // The value written out again, without blanks.
    std::string text() const;

private:
    const cJSON* node_ = nullptr;
};

// A parsed text; false when it could not be read or parsed.
class JsonDocument {
public:
    static JsonDocument parse(std::string_view text);
    static JsonDocument load(const std::string& path);

    explicit operator bool() const { return root_ != nullptr; }
    Json root() const& { return Json(root_.get()); }
    Json root() && = delete;

private:
    struct Deleter {
        void operator()(cJSON* root) const;
    };

    std::unique_ptr<cJSON, Deleter> root_;
};

}  // namespace tervyn
