#include "platform/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace tilewick::platform {

struct JsonReader::Document {
    nlohmann::json Root;
};

namespace {

template <typename Integer>
bool ReadInteger(const nlohmann::json* value, Integer& field) {
    if (value == nullptr) return false;
    if (value->is_number_unsigned()) {
        const auto number = value->get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<Integer>::max())) return false;
        field = static_cast<Integer>(number);
        return true;
    }
    if (value->is_number_integer()) {
        const auto number = value->get<int64_t>();
        if (number < std::numeric_limits<Integer>::min() || number > std::numeric_limits<Integer>::max())
            return false;
        field = static_cast<Integer>(number);
        return true;
    }
    if (value->is_number_float()) {
        // 12.0 is an integer written with a point; 12.5 and values beyond the range are not.
        const auto number = value->get<double>();
        if (!std::isfinite(number) || std::trunc(number) != number) return false;
        if (number < static_cast<double>(std::numeric_limits<Integer>::min()) ||
            number >= -static_cast<double>(std::numeric_limits<Integer>::min())) {
            return false;
        }
        field = static_cast<Integer>(number);
        return true;
    }
    return false;
}

}  // namespace

JsonReader::JsonReader(std::string_view text) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's own message says where and what.
        _error = e.what();
        return;
    }
    if (!root.is_object()) {
        _error = "expected a JSON object, found " + std::string(root.type_name());
        return;
    }
    _document = std::make_unique<Document>(Document{std::move(root)});
}

JsonReader::~JsonReader() = default;
JsonReader::JsonReader(JsonReader&&) noexcept = default;
JsonReader& JsonReader::operator=(JsonReader&&) noexcept = default;

namespace {

const nlohmann::json* Find(const nlohmann::json* root, std::string_view member) {
    if (root == nullptr) return nullptr;
    const auto it = root->find(member);
    return it == root->end() ? nullptr : &*it;
}

}  // namespace

bool JsonReader::Read(std::string_view member, int32_t& field) const {
    return ReadInteger(Find((_document != nullptr ? &_document->Root : nullptr), member), field);
}

bool JsonReader::Read(std::string_view member, int64_t& field) const {
    return ReadInteger(Find((_document != nullptr ? &_document->Root : nullptr), member), field);
}

bool JsonReader::Read(std::string_view member, double& field) const {
    const nlohmann::json* value = Find((_document != nullptr ? &_document->Root : nullptr), member);
    if (value == nullptr || !value->is_number()) return false;
    field = value->get<double>();
    return true;
}

bool JsonReader::Read(std::string_view member, float& field) const {
    double number = 0.0;
    // A number beyond the float range is mistyped, not infinite (the conversion would be undefined).
    if (!Read(member, number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
    field = static_cast<float>(number);
    return true;
}

bool JsonReader::Read(std::string_view member, bool& field) const {
    const nlohmann::json* value = Find((_document != nullptr ? &_document->Root : nullptr), member);
    if (value == nullptr || !value->is_boolean()) return false;
    field = value->get<bool>();
    return true;
}

bool JsonReader::Read(std::string_view member, std::string& field) const {
    const nlohmann::json* value = Find((_document != nullptr ? &_document->Root : nullptr), member);
    if (value == nullptr || !value->is_string()) return false;
    field = value->get<std::string>();
    return true;
}

}  // namespace tilewick::platform
