/*
 * Turns JSON text into a tree of immutable nodes and writes such a tree back as compact text.
 * JsonValue::parse runs one Parser over the text: a single cursor moves through it, and the values
 * are built through the JsonValue factories, children before their container. Each factory fills a
 * fresh JsonData and then holds it as shared const, so copies of a value share one node. Accessors
 * check the node's kind and give a neutral result on a mismatch, which lets the lookups and the
 * writer call them without testing first.
 */
#include "platform/JsonValue.h"
#include "runtime/TextUtil.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform {

// One node of the tree. The kind tells which one of the other fields counts; the rest keep their
// defaults, so readers must check the kind before they use a field.
struct JsonData {
    JsonValue::Kind kind = JsonValue::Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<JsonValue> items;
    std::vector<JsonValue::Member> members;
};

namespace {

// items() and members() return references, so for values of another kind they need empty lists
// that outlive the call.
const std::vector<JsonValue> kNoItems;
const std::vector<JsonValue::Member> kNoMembers;

// Strict JSON (RFC 8259) by recursive descent; nesting is capped so that hostile input
// cannot exhaust the stack, neither here nor where the values it makes are freed or written.
class Parser {
public:
    explicit Parser(std::string_view text)
        : s_(text)
    {
    }

    // The text must hold one value and nothing else but white space: "1 2" parses the 1, then
    // fails at offset 2. When parseValue has failed, its own error stands.
    std::optional<JsonValue> document()
    {
        auto value = parseValue(0);
        skipSpace();
        if (value && i_ != s_.size())
            return fail("unexpected text after the value");
        return value;
    }

    std::string error;

private:
    // The first failure wins, and the offset is the cursor at that moment: "[1 2]" gives "expected
    // , or ] at offset 3". Returning nullopt_t lets methods with different optional results all
    // end with return fail(...).
    std::nullopt_t fail(const std::string& what)
    {
        if (error.empty())
            error = what + " at offset " + std::to_string(i_);
        return std::nullopt;
    }

    void skipSpace()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }

    // The cursor moves only on a full match, so after a miss the next alternative is tried at the
    // same place. What follows the word is left to the caller: "truex" matches here and fails
    // later on the x.
    bool literal(std::string_view word)
    {
        if (s_.substr(i_, word.size()) != word)
            return false;
        i_ += word.size();
        return true;
    }

    // depth: the arrays and objects around the value.
    std::optional<JsonValue> parseValue(std::size_t depth)
    {
        skipSpace();
        if (i_ >= s_.size())
            return fail("unexpected end of text");
        const char c = s_[i_];
        // A container inside 512 others still parses, and one inside 513 is refused. Only brackets
        // are tested, so plain values may sit inside the deepest container.
        if ((c == '{' || c == '[') && depth == JsonValue::MAX_DEPTH)
            return fail("arrays and objects nested deeper than " + std::to_string(JsonValue::MAX_DEPTH) + " levels");
        if (c == '{')
            return parseObject(depth);
        if (c == '[')
            return parseArray(depth);
        if (c == '"') {
            auto text = parseString();
            if (!text)
                return std::nullopt;
            return JsonValue::string(std::move(*text));
        }
        // c was read before literal() moved the cursor, so it still tells which of the two words
        // matched.
        if (literal("true") || literal("false"))
            return JsonValue::boolean(c == 't');
        if (literal("null"))
            return JsonValue::null();
        if (c == '-' || (c >= '0' && c <= '9'))
            return parseNumber();
        return fail("unexpected character");
    }

    // Checks the JSON grammar by hand and leaves only the conversion to strtod, which alone would
    // also take forms such as hexadecimal or "inf". The caller has made sure that the cursor is on
    // a minus sign or a digit.
    std::optional<JsonValue> parseNumber()
    {
        const std::size_t start = i_;
        auto digits = [&] {
            const std::size_t from = i_;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9')
                ++i_;
            return i_ - from;
        };
        if (s_[i_] == '-')
            ++i_;
        // A leading zero ends the integer part. "01" therefore yields 0 with the cursor on the 1,
        // which the caller then rejects as leftover text.
        if (i_ < s_.size() && s_[i_] == '0')
            ++i_;
        else if (digits() == 0)
            return fail("bad number");
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            if (digits() == 0)
                return fail("bad number");
        }
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            ++i_;
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-'))
                ++i_;
            if (digits() == 0)
                return fail("bad number");
        }
        // strtod needs a terminating null, which a view into the middle of the text does not have,
        // hence the copy.
        const std::string token(s_.substr(start, i_ - start));
        // strtod gives infinity or zero where the value is out of range, as JSON readers do.
        return JsonValue::number(std::strtod(token.c_str(), nullptr));
    }

    // Reads exactly four hex digits. from_chars stops early at a foreign character, so comparing
    // its end pointer rejects "12G4". The cursor stays put on failure.
    std::optional<unsigned> hex4()
    {
        if (i_ + 4 > s_.size())
            return std::nullopt;
        unsigned value = 0;
        auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, value, 16);
        if (ec != std::errc() || end != s_.data() + i_ + 4)
            return std::nullopt;
        i_ += 4;
        return value;
    }

    // Expects the cursor on the opening quote and leaves it just after the closing one. Used for
    // both string values and member names.
    std::optional<std::string> parseString()
    {
        ++i_; // opening quote
        std::string out;
        while (true) {
            if (i_ >= s_.size())
                return fail("unterminated string");
            const char c = s_[i_++];
            if (c == '"')
                return out;
            // Without the cast, bytes of 0x80 and above would be negative where char is signed,
            // and UTF-8 text would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return fail("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size())
                return fail("unterminated string");
            const char e = s_[i_++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto cp = hex4();
                if (!cp)
                    return fail("bad \\u escape");
                if (*cp >= 0xD800 && *cp < 0xDC00 && s_.substr(i_, 2) == "\\u") {
                    const std::size_t mark = i_;
                    i_ += 2;
                    auto low = hex4();
                    if (low && *low >= 0xDC00 && *low < 0xE000)
                        cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                    else
                        i_ = mark;
                }
                // A lone surrogate cannot be written as UTF-8; it becomes U+FFFD.
                rt::appendUtf8(out, (*cp >= 0xD800 && *cp < 0xE000) ? 0xFFFD : *cp);
                break;
            }
            default:
                return fail("bad escape");
            }
        }
    }

    // The empty array is handled before the loop because the loop demands a value after each comma
    // and at the start. That is also why "[1,]" fails: parseValue meets the closing bracket.
    std::optional<JsonValue> parseArray(std::size_t depth)
    {
        ++i_;
        std::vector<JsonValue> items;
        skipSpace();
        if (i_ < s_.size() && s_[i_] == ']') {
            ++i_;
            return JsonValue::array(std::move(items));
        }
        while (true) {
            auto item = parseValue(depth + 1);
            // The nested call has already recorded its error, so only the failure is passed up.
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
            skipSpace();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == ']') {
                ++i_;
                return JsonValue::array(std::move(items));
            }
            return fail("expected , or ]");
        }
    }

    // Works like parseArray, with a quoted name and a colon before each value. Repeated names are
    // all kept, in text order; the lookups then settle on the first.
    std::optional<JsonValue> parseObject(std::size_t depth)
    {
        ++i_;
        std::vector<JsonValue::Member> members;
        skipSpace();
        if (i_ < s_.size() && s_[i_] == '}') {
            ++i_;
            return JsonValue::object(std::move(members));
        }
        while (true) {
            skipSpace();
            if (i_ >= s_.size() || s_[i_] != '"')
                return fail("expected a member name");
            auto key = parseString();
            if (!key)
                return std::nullopt;
            skipSpace();
            if (i_ >= s_.size() || s_[i_] != ':')
                return fail("expected :");
            ++i_;
            auto value = parseValue(depth + 1);
            if (!value)
                return std::nullopt;
            members.emplace_back(std::move(*key), std::move(*value));
            skipSpace();
            if (i_ < s_.size() && s_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] == '}') {
                ++i_;
                return JsonValue::object(std::move(members));
            }
            return fail("expected , or }");
        }
    }

    // A view of the caller's text, which must outlive the parser. The cursor i_ stays at or below
    // s_.size(); substr would throw beyond it, so test the bounds before each step forward.
    std::string_view s_;
    std::size_t i_ = 0;
};

void writeString(const std::string& text, std::string& out)
{
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// Appends to one shared string through the whole recursion, so no partial texts are built and
// joined.
void writeValue(const JsonValue& v, std::string& out)
{
    switch (v.kind()) {
    case JsonValue::Kind::Null:
        out += "null";
        break;
    case JsonValue::Kind::Bool:
        out += v.asBool() ? "true" : "false";
        break;
    case JsonValue::Kind::Number:
        // JSON has no form for infinity or NaN. A number read from "1e999" is infinite, so it is
        // written as null and reads back as null, not as a number.
        out += std::isfinite(v.asNumber()) ? shortestDecimal(v.asNumber()) : "null";
        break;
    case JsonValue::Kind::String:
        writeString(v.text(), out);
        break;
    case JsonValue::Kind::Array: {
        out += '[';
        bool first = true;
        for (const auto& item : v.items()) {
            if (!first)
                out += ',';
            first = false;
            writeValue(item, out);
        }
        out += ']';
        break;
    }
    case JsonValue::Kind::Object: {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : v.members()) {
            if (!first)
                out += ',';
            first = false;
            writeString(key, out);
            out += ':';
            writeValue(value, out);
        }
        out += '}';
        break;
    }
    }
}

} // namespace

// error is written only on failure and otherwise left as it was. The result owns its strings, so
// the text may go away after the call.
std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string* error)
{
    Parser parser(text);
    auto value = parser.document();
    if (!value && error)
        *error = parser.error;
    return value;
}

// Even null gets a node, because the accessors dereference data_ without a test. A moved-from
// value has lost its node and must be assigned anew before it is read.
JsonValue::JsonValue()
    : data_(std::make_shared<JsonData>())
{
}
JsonValue::JsonValue(std::shared_ptr<const JsonData> data)
    : data_(std::move(data))
{
}

JsonValue JsonValue::null() { return JsonValue(); }

// The node is writable only while local to the factory; the private constructor then takes it as a
// pointer to const. The factories below follow the same pattern.
JsonValue JsonValue::boolean(bool value)
{
    auto d = std::make_shared<JsonData>();
    d->kind = Kind::Bool;
    d->boolean = value;
    return JsonValue(std::move(d));
}

JsonValue JsonValue::number(double value)
{
    auto d = std::make_shared<JsonData>();
    d->kind = Kind::Number;
    d->number = value;
    return JsonValue(std::move(d));
}

JsonValue JsonValue::string(std::string value)
{
    auto d = std::make_shared<JsonData>();
    d->kind = Kind::String;
    d->string = std::move(value);
    return JsonValue(std::move(d));
}

JsonValue JsonValue::array(std::vector<JsonValue> items)
{
    auto d = std::make_shared<JsonData>();
    d->kind = Kind::Array;
    d->items = std::move(items);
    return JsonValue(std::move(d));
}

JsonValue JsonValue::object(std::vector<Member> members)
{
    auto d = std::make_shared<JsonData>();
    d->kind = Kind::Object;
    d->members = std::move(members);
    return JsonValue(std::move(d));
}

JsonValue::Kind JsonValue::kind() const { return data_->kind; }
bool JsonValue::asBool() const { return data_->kind == Kind::Bool && data_->boolean; }
double JsonValue::asNumber() const { return data_->kind == Kind::Number ? data_->number : 0; }

std::string JsonValue::text() const
{
    switch (data_->kind) {
    case Kind::String:
        return data_->string;
    case Kind::Number:
        return shortestDecimal(data_->number);
    case Kind::Bool:
        return data_->boolean ? "true" : "false";
    default:
        return {};
    }
}

// Both branches are const lvalues, so this refers to the node's own list without a copy. The
// reference lasts as long as some JsonValue shares the node, so do not keep one taken from a
// temporary.
const std::vector<JsonValue>& JsonValue::items() const { return data_->kind == Kind::Array ? data_->items : kNoItems; }

const std::vector<JsonValue::Member>& JsonValue::members() const
{
    return data_->kind == Kind::Object ? data_->members : kNoMembers;
}

// members() is already empty for anything but an object, so strings, numbers, booleans and null
// have size 0.
std::size_t JsonValue::size() const { return data_->kind == Kind::Array ? data_->items.size() : members().size(); }

// A linear scan in text order. The returned value is a handle to the same node, not a deep copy.
std::optional<JsonValue> JsonValue::member(const std::string& key) const
{
    for (const auto& [name, value] : members())
        if (name == key)
            return value;
    return std::nullopt;
}

// The first member of that name decides, even when it is unusable: {"a":null,"a":"x"} gives
// nothing for "a".
std::optional<std::string> JsonValue::fieldText(const std::string& key) const
{
    for (const auto& [name, value] : members()) {
        if (name != key)
            continue;
        if (value.isString() || value.isNumber())
            return value.text();
        return std::nullopt;
    }
    return std::nullopt;
}

std::string JsonValue::toJson() const
{
    std::string out;
    writeValue(*this, out);
    return out;
}

std::string shortestDecimal(double value)
{
    // Infinities and NaN are settled before to_chars, which would spell them its own way.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0"; // also for -0
    // The fixed format's shortest round-trip form: digits only, never an exponent.
    char buffer[400];
    // 400 characters are enough for any finite double: the largest have 309 digits before the
    // point, and the smallest need fewer than 330 characters with sign and leading zeros.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return {};
    return std::string(buffer, end);
}

} // namespace platform
