#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct JsonData;
struct JsonNode;

// A parsed JSON value: an immutable, cheaply copied handle into its document. Objects keep
// their members in the order of the text. A document holds its values flat, 16 bytes each,
// so that its memory stays within about eight times the text it was read from.
class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;

    // Arrays and objects nested deeper than this do not parse.
    static constexpr std::size_t MAX_DEPTH = 513;

    // Any JSON text (an array, an object or a single value, with white space around it);
    // nothing when the text does not parse.
    [[nodiscard]] static std::optional<JsonValue> parse(std::string_view text, std::string* error = nullptr);

    JsonValue(); // null
    [[nodiscard]] static JsonValue null();
    [[nodiscard]] static JsonValue boolean(bool value);
    [[nodiscard]] static JsonValue number(double value);
    [[nodiscard]] static JsonValue string(std::string value);
    [[nodiscard]] static JsonValue array(std::vector<JsonValue> items);
    [[nodiscard]] static JsonValue object(std::vector<Member> members);

    [[nodiscard]] Kind kind() const;
    [[nodiscard]] bool isNull() const { return kind() == Kind::Null; }
    [[nodiscard]] bool isString() const { return kind() == Kind::String; }
    [[nodiscard]] bool isNumber() const { return kind() == Kind::Number; }
    [[nodiscard]] bool isArray() const { return kind() == Kind::Array; }
    [[nodiscard]] bool isObject() const { return kind() == Kind::Object; }

    [[nodiscard]] bool asBool() const; // false unless a true boolean
    [[nodiscard]] double asNumber() const; // 0 unless a number
    // A string's own text; a number's shortest decimal form (7, not 7.0 or 7e0; 0.1 as
    // 0.1; never an exponent); "true"/"false" for booleans; empty for null, arrays, objects.
    [[nodiscard]] std::string text() const;

    // Arrays: the items; objects: the members. Empty for other kinds. Each call makes the
    // list; forEachItem visits an array's items without one.
    [[nodiscard]] std::vector<JsonValue> items() const;
    [[nodiscard]] std::vector<Member> members() const;
    void forEachItem(const std::function<void(const JsonValue&)>& visit) const;
    [[nodiscard]] std::size_t size() const;
    // An object's member of that name (the first one), or nothing.
    [[nodiscard]] std::optional<JsonValue> member(const std::string& key) const;
    // The text of an object's member when it is a string or a number; nothing when the
    // member is absent, null or of another kind.
    [[nodiscard]] std::optional<std::string> fieldText(const std::string& key) const;

    // Compact JSON text of the value.
    [[nodiscard]] std::string toJson() const;

private:
    JsonValue(std::shared_ptr<const JsonData> data, std::size_t index);
    [[nodiscard]] const JsonNode& node() const;
    // visit(key, index of the value) for each member until it returns false.
    template <typename Visit>
    void visitMembers(Visit visit) const;
    std::shared_ptr<const JsonData> data_;
    std::size_t index_ = 0;
};

// The shortest decimal text of a number, without exponent (1e21 gives 22 digits).
[[nodiscard]] std::string shortestDecimal(double value);

} // namespace platform
