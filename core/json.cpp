/*
 * Wraps cJSON nodes in checked readers. JsonDocument owns the parsed tree, and Json only points
 * into it. A lookup that does not fit gives a null Json, which further lookups accept, so callers
 * can chain them and supply a fallback once at the end.
 */
#include "core/json.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "platform/files.h"

namespace tervyn {
namespace {

template <typename Number>
Number saturated(double value) {
    using Limits = std::numeric_limits<Number>;
    // Casting a double that is out of range is undefined, so it is clamped first: as an int32_t,
    // 3e9 becomes 2147483647, while -2.7 merely drops to -2.
    return static_cast<Number>(std::clamp<double>(value, Limits::lowest(), Limits::max()));
}

}  // namespace

bool Json::isObject() const {
    return cJSON_IsObject(node_);
}

bool Json::isArray() const {
    return cJSON_IsArray(node_);
}

bool Json::isString() const {
    return cJSON_IsString(node_);
}

bool Json::isNumber() const {
    // A literal such as 1e999 parses to infinity. Refusing it here keeps it out of all the number
    // readers.
    return cJSON_IsNumber(node_) && std::isfinite(node_->valuedouble);
}

bool Json::isBool() const {
    return cJSON_IsBool(node_);
}

Json Json::operator[](const char* name) const {
    return Json(isObject() ? cJSON_GetObjectItem(node_, name) : nullptr);
}

Json Json::at(size_t index) const {
    // Elements form a linked list, so this takes as many steps as the index; running off the end
    // leaves null.
    const cJSON* element = isArray() ? node_->child : nullptr;
    for (; element && index > 0; --index) element = element->next;
    return Json(element);
}

std::vector<Json> Json::children() const {
    std::vector<Json> children;
    // cJSON links array elements and object members through the same child list, so one loop
    // serves both.
    for (const cJSON* child = node_ ? node_->child : nullptr; child; child = child->next) children.emplace_back(child);
    return children;
}

std::string_view Json::name() const {
    return node_ && node_->string ? node_->string : "";
}

std::optional<double> Json::number() const {
    if (!isNumber()) return std::nullopt;
    return node_->valuedouble;
}

std::optional<std::string> Json::string() const {
    if (!isString()) return std::nullopt;
    return node_->valuestring;
}

float Json::floatOr(float fallback) const {
    return isNumber() ? saturated<float>(node_->valuedouble) : fallback;
}

int32_t Json::intOr(int32_t fallback) const {
    if (isBool()) return cJSON_IsTrue(node_) ? 1 : 0;
    return isNumber() ? saturated<int32_t>(node_->valuedouble) : fallback;
}

bool Json::boolOr(bool fallback) const {
    if (isBool()) return cJSON_IsTrue(node_);
    return isNumber() ? node_->valuedouble != 0 : fallback;
}

std::string Json::text() const {
    // The printed text is cJSON's allocation, hence cJSON_free. A null node prints nothing and
    // gives an empty string.
    const std::unique_ptr<char, decltype(&cJSON_free)> printed(cJSON_PrintUnformatted(node_), cJSON_free);
    return printed ? printed.get() : "";
}

JsonDocument JsonDocument::parse(std::string_view text) {
    static std::mutex parserMutex;  // the parser keeps its last error in a global
    std::lock_guard lock(parserMutex);
    JsonDocument document;
    document.root_.reset(cJSON_ParseWithLength(text.data(), text.size()));
    return document;
}

JsonDocument JsonDocument::load(const std::string& path) {
    constexpr size_t kLargestDocument = size_t{32} << 20;
    return parse(readFile(path, kLargestDocument).value_or(""));
}

void JsonDocument::Deleter::operator()(cJSON* root) const {
    cJSON_Delete(root);
}

}  // namespace tervyn
