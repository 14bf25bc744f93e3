/*
 * Parses, builds, reads and writes JSON on one flat layout: a vector of nodes in text order beside
 * a single buffer of string text. The parser fills such a document and hands it over only when the
 * whole text is valid; the builders make new ones by copying nodes out of the values they are
 * given. A JsonValue is then a shared pointer to a finished document plus an index, so reading an
 * item or member copies no nodes. Walking and writing both depend on each container's count and
 * end index being filled in once its contents are in place.
 */
#include "platform/JsonValue.h"
#include "runtime/TextUtil.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace platform {

// A parsed document, flat: its values in text order (a container first, then its contents),
// and the texts of its strings one after another. A value costs 16 bytes however small it
// is, so that a text of n bytes never holds more than about 8n bytes of values.
struct JsonNode {
    JsonValue::Kind kind = JsonValue::Kind::Null;
    std::uint32_t count = 0; // a string's length in bytes; a container's items or members; a boolean
    // The kind tells which of these may be read: offset for a string, end for an array or object,
    // number for a number. Reading another one would reinterpret its bits.
    union {
        double number = 0;
        std::uint64_t offset; // a string's start in the texts
        std::uint64_t end; // a container's: the index just after its last value
    };
};

// Nodes refer to each other and to the text by index, not by pointer, so both stores can grow
// while a document is being built. Values share it as const once it is finished.
struct JsonData {
    std::vector<JsonNode> nodes;
    std::string texts;

    // The index just after the value at i and everything in it.
    [[nodiscard]] std::size_t after(std::size_t i) const
    {
        // A container is skipped in one step through its end index, without visiting what it
        // holds; every other value takes exactly one node.
        const JsonNode& n = nodes[i];
        return n.kind == JsonValue::Kind::Array || n.kind == JsonValue::Kind::Object ? n.end : i + 1;
    }
    // The node at i must be a string, since the offset means nothing for other kinds. The view
    // points into texts and is valid only until texts changes.
    [[nodiscard]] std::string_view text(std::size_t i) const
    {
        return std::string_view(texts).substr(nodes[i].offset, nodes[i].count);
    }
    // Appends a copy of the value at i of another document.
    void append(const JsonData& from, std::size_t i)
    {
        const std::size_t stop = from.after(i);
        const std::size_t shift = nodes.size();
        // Contents follow their container directly, so the whole value is the run from i to stop.
        // Both kinds of position have to be moved: string offsets to where the text lands here,
        // and end indexes by the distance between the two documents.
        for (std::size_t k = i; k < stop; ++k) {
            JsonNode n = from.nodes[k];
            if (n.kind == JsonValue::Kind::String) {
                n.offset = texts.size();
                texts += from.text(k);
            } else if (n.kind == JsonValue::Kind::Array || n.kind == JsonValue::Kind::Object) {
                // Example: an array of two numbers at i = 3 has end 6. Appended to a document that
                // holds one node (shift 1), it gets 6 - 3 + 1 = 4 and takes up nodes 1 to 3.
                n.end = n.end - i + shift;
            }
            nodes.push_back(n);
        }
    }
    std::size_t addString(std::string_view text)
    {
        JsonNode n;
        n.kind = JsonValue::Kind::String;
        n.count = static_cast<std::uint32_t>(text.size());
        n.offset = texts.size();
        texts += text;
        nodes.push_back(n);
        return nodes.size() - 1;
    }
};

namespace {

// Makes a one-node document for a null, boolean or number. A string can't be made here, as its
// node needs an offset into texts.
std::shared_ptr<const JsonData> scalar(JsonValue::Kind kind, std::uint32_t count, double number)
{
    auto d = std::make_shared<JsonData>();
    JsonNode n;
    n.kind = kind;
    n.count = count;
    n.number = number;
    d->nodes.push_back(n);
    return d;
}

// One null document is made on first use and shared by every default-constructed value, which
// therefore allocates nothing.
const std::shared_ptr<const JsonData>& nullData()
{
    static const std::shared_ptr<const JsonData> data = scalar(JsonValue::Kind::Null, 0, 0);
    return data;
}

// Strict JSON (RFC 8259) by recursive descent into a flat document; nesting is capped so
// that hostile input cannot exhaust the stack, neither here nor where the values are written.
class Parser {
public:
    explicit Parser(std::string_view text)
        : s_(text)
        , d_(std::make_shared<JsonData>())
    {
        // No text of n bytes holds more than n / 2 + 1 values, nor more than n bytes of
        // string text. Reserved whole, the storage is never copied while it grows; the part
        // that is never written is never touched.
        d_->nodes.reserve(text.size() / 2 + 2);
        d_->texts.reserve(text.size());
    }

    // Works once per parser, because success moves the document out. On failure the half-built
    // document is not returned and error says why.
    std::shared_ptr<JsonData> document()
    {
        if (!parseValue(0))
            return nullptr;
        skipSpace();
        // A valid value followed by more text is refused as a whole: "1 2" fails at offset 2.
        if (i_ != s_.size()) {
            fail("unexpected text after the value");
            return nullptr;
        }
        return std::move(d_);
    }

    // Empty until something fails; every path that returns false has gone through fail(), so a
    // null document comes with a message.
    std::string error;

private:
    // Keeps the first message only, so an outer level can't hide the place where parsing broke.
    // Returns false so that callers can report and leave in one statement.
    bool fail(const std::string& what)
    {
        if (error.empty())
            error = what + " at offset " + std::to_string(i_);
        return false;
    }

    void skipSpace()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }

    // Moves on only when the whole word matches, so a failed try leaves the position for the next
    // one. What follows the word is left to the caller: in "nullx" the x is refused there.
    bool literal(std::string_view word)
    {
        if (s_.substr(i_, word.size()) != word)
            return false;
        i_ += word.size();
        return true;
    }

    void add(JsonValue::Kind kind, std::uint32_t count = 0, double number = 0)
    {
        JsonNode n;
        n.kind = kind;
        n.count = count;
        n.number = number;
        d_->nodes.push_back(n);
    }

    // depth: the arrays and objects around the value.
    bool parseValue(std::size_t depth)
    {
        skipSpace();
        if (i_ >= s_.size())
            return fail("unexpected end of text");
        const char c = s_[i_];
        // The outermost container has depth 0, so exactly MAX_DEPTH levels are accepted and the
        // next opening bracket is refused before any recursion into it.
        if ((c == '{' || c == '[') && depth == JsonValue::MAX_DEPTH)
            return fail("arrays and objects nested deeper than " + std::to_string(JsonValue::MAX_DEPTH) + " levels");
        if (c == '{' || c == '[')
            return parseContainer(depth, c == '{');
        if (c == '"')
            return parseString();
        if (literal("true") || literal("false")) {
            // c was read before literal() moved on, so it still tells true from false.
            add(JsonValue::Kind::Bool, c == 't' ? 1 : 0);
            return true;
        }
        if (literal("null")) {
            add(JsonValue::Kind::Null);
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return parseNumber();
        return fail("unexpected character");
    }

    // Checks the JSON grammar by hand first, because strtod also takes forms that JSON forbids,
    // such as hexadecimal, "inf" or a leading plus sign.
    bool parseNumber()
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
        // A leading zero stands alone: in "01" the number ends after the 0, and the 1 is then
        // refused as unexpected text.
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
        // strtod needs a terminating zero, which a view into the text does not promise, so the
        // token is copied.
        const std::string token(s_.substr(start, i_ - start));
        // strtod gives infinity or zero where the value is out of range, as JSON readers do.
        add(JsonValue::Kind::Number, 0, std::strtod(token.c_str(), nullptr));
        return true;
    }

    // Reads exactly four hex digits, as in 00e9 for 0xE9. The position moves only on success.
    std::optional<unsigned> hex4()
    {
        if (i_ + 4 > s_.size())
            return std::nullopt;
        unsigned value = 0;
        auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, value, 16);
        // from_chars stops quietly at the first character that is no hex digit, so "12G4" would
        // pass as 0x12 without the check on end.
        if (ec != std::errc() || end != s_.data() + i_ + 4)
            return std::nullopt;
        i_ += 4;
        return value;
    }

    // Decodes the string at i_ straight into the document's texts.
    bool parseString()
    {
        ++i_; // opening quote
        std::string& out = d_->texts;
        // Strings lie back to back in texts, so this one starts at the current end and its length
        // is whatever has been added by the closing quote. No node is added until then.
        const std::size_t offset = out.size();
        while (true) {
            if (i_ >= s_.size())
                return fail("unterminated string");
            const char c = s_[i_++];
            if (c == '"')
                break;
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
                    // If the second escape is not a low surrogate, the position returns here so
                    // that it is decoded on its own in the next round; only the first one is
                    // replaced.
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
        JsonNode n;
        n.kind = JsonValue::Kind::String;
        n.count = static_cast<std::uint32_t>(out.size() - offset);
        n.offset = offset;
        d_->nodes.push_back(n);
        return true;
    }

    // An array's items or an object's members (each a string followed by its value).
    bool parseContainer(std::size_t depth, bool object)
    {
        ++i_;
        const char close = object ? '}' : ']';
        // The container's node goes in before its contents to keep text order, and is remembered
        // by index because its count and end are known only at the closing bracket.
        const std::size_t at = d_->nodes.size();
        add(object ? JsonValue::Kind::Object : JsonValue::Kind::Array);
        std::uint32_t count = 0;
        skipSpace();
        if (i_ < s_.size() && s_[i_] == close) {
            ++i_;
        } else {
            while (true) {
                if (object) {
                    skipSpace();
                    if (i_ >= s_.size() || s_[i_] != '"')
                        return fail("expected a member name");
                    if (!parseString())
                        return false;
                    skipSpace();
                    if (i_ >= s_.size() || s_[i_] != ':')
                        return fail("expected :");
                    ++i_;
                }
                if (!parseValue(depth + 1))
                    return false;
                ++count;
                skipSpace();
                // After a comma another item or member must follow, so "[1,]" fails in
                // parseValue() and an object with a trailing comma fails at the missing name.
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                if (i_ < s_.size() && s_[i_] == close) {
                    ++i_;
                    break;
                }
                return fail(object ? "expected , or }" : "expected , or ]");
            }
        }
        // The reference is taken only now, after the contents have been added to the vector. For
        // {"a":[1,2]} the object gets count 1 (members, not nodes) and end 5.
        JsonNode& n = d_->nodes[at];
        n.count = count;
        n.end = d_->nodes.size();
        return true;
    }

    // The caller's text is only viewed and must outlive the parser; the document keeps its own
    // copy of string text.
    std::string_view s_;
    // Never passes the end of s_, which the substr() calls rely on: they throw for a start beyond
    // it.
    std::size_t i_ = 0;
    std::shared_ptr<JsonData> d_;
};

// Escapes only quotes, backslashes and control characters; other bytes, UTF-8 included, go out
// unchanged. The loop variable is unsigned so that bytes from 0x80 up don't count as below 0x20.
void writeString(std::string_view text, std::string& out)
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

// Writes the value at i; returns the index after it. Nesting is capped by the reader and the
// builders take only values already made, so the recursion is bounded.
std::size_t writeValue(const JsonData& d, std::size_t i, std::string& out)
{
    const JsonNode& n = d.nodes[i];
    switch (n.kind) {
    case JsonValue::Kind::Null:
        out += "null";
        return i + 1;
    case JsonValue::Kind::Bool:
        out += n.count ? "true" : "false";
        return i + 1;
    case JsonValue::Kind::Number:
        // JSON has no infinity or NaN, so they are written as null. A parsed 1e999 becomes
        // infinity and so comes back out as null.
        out += std::isfinite(n.number) ? shortestDecimal(n.number) : "null";
        return i + 1;
    case JsonValue::Kind::String:
        writeString(d.text(i), out);
        return i + 1;
    case JsonValue::Kind::Array:
    case JsonValue::Kind::Object: {
        const bool object = n.kind == JsonValue::Kind::Object;
        out += object ? '{' : '[';
        std::size_t k = i + 1;
        for (std::uint32_t m = 0; m < n.count; ++m) {
            if (m > 0)
                out += ',';
            if (object) {
                // A member name is always a single string node, so the value sits at the next
                // index.
                writeString(d.text(k), out);
                out += ':';
                ++k;
            }
            k = writeValue(d, k, out);
        }
        out += object ? '}' : ']';
        return n.end;
    }
    }
    return i + 1;
}

} // namespace

// error may be null, and is written only on failure. The returned value stands for the root, node
// 0.
std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string* error)
{
    Parser parser(text);
    auto data = parser.document();
    if (!data) {
        if (error)
            *error = parser.error;
        return std::nullopt;
    }
    return JsonValue(std::move(data), 0);
}

JsonValue::JsonValue()
    : data_(nullData())
{
}

// A handle on one node of a shared document. It keeps the whole document alive, even when it
// stands for one small item, and index must be a valid node in it.
JsonValue::JsonValue(std::shared_ptr<const JsonData> data, std::size_t index)
    : data_(std::move(data))
    , index_(index)
{
}

const JsonNode& JsonValue::node() const { return data_->nodes[index_]; }

JsonValue JsonValue::null() { return JsonValue(); }

JsonValue JsonValue::boolean(bool value) { return JsonValue(scalar(Kind::Bool, value ? 1 : 0, 0), 0); }

JsonValue JsonValue::number(double value) { return JsonValue(scalar(Kind::Number, 0, value), 0); }

JsonValue JsonValue::string(std::string value)
{
    auto d = std::make_shared<JsonData>();
    d->addString(value);
    return JsonValue(std::move(d), 0);
}

// Copies each item with all its contents into a new document, so the result shares nothing with
// the values passed in. Node 0 is reserved first, since a container precedes its contents, and
// filled in once the end is known.
JsonValue JsonValue::array(std::vector<JsonValue> items)
{
    auto d = std::make_shared<JsonData>();
    d->nodes.push_back({});
    for (const auto& item : items)
        d->append(*item.data_, item.index_);
    d->nodes[0].kind = Kind::Array;
    d->nodes[0].count = static_cast<std::uint32_t>(items.size());
    d->nodes[0].end = d->nodes.size();
    return JsonValue(std::move(d), 0);
}

// Built like array(), with a name node before each value. Order and repeated names are kept as
// given.
JsonValue JsonValue::object(std::vector<Member> members)
{
    auto d = std::make_shared<JsonData>();
    d->nodes.push_back({});
    for (const auto& [key, value] : members) {
        d->addString(key);
        d->append(*value.data_, value.index_);
    }
    d->nodes[0].kind = Kind::Object;
    d->nodes[0].count = static_cast<std::uint32_t>(members.size());
    d->nodes[0].end = d->nodes.size();
    return JsonValue(std::move(d), 0);
}

JsonValue::Kind JsonValue::kind() const { return node().kind; }
// The kind is checked first because count is also a string's length or a container's size, which
// must not read as true.
bool JsonValue::asBool() const { return node().kind == Kind::Bool && node().count != 0; }
double JsonValue::asNumber() const { return node().kind == Kind::Number ? node().number : 0; }

std::string JsonValue::text() const
{
    switch (node().kind) {
    case Kind::String:
        return std::string(data_->text(index_));
    case Kind::Number:
        return shortestDecimal(node().number);
    case Kind::Bool:
        return node().count ? "true" : "false";
    default:
        return {};
    }
}

// Does nothing unless this is an array. Each step jumps over the item's whole contents: in
// [[1,2],3] k goes from 1 to 4.
void JsonValue::forEachItem(const std::function<void(const JsonValue&)>& visit) const
{
    if (node().kind != Kind::Array)
        return;
    std::size_t k = index_ + 1;
    for (std::uint32_t m = 0; m < node().count; ++m) {
        const JsonValue item(data_, k);
        k = data_->after(k);
        visit(item);
    }
}

std::vector<JsonValue> JsonValue::items() const
{
    std::vector<JsonValue> result;
    // For a string, count is a byte length, so space is reserved for arrays only.
    if (node().kind == Kind::Array)
        result.reserve(node().count);
    forEachItem([&](const JsonValue& item) { result.push_back(item); });
    return result;
}

// Walks the name and value pairs in text order until visit returns false. It passes the name as a
// view into the document and the value as an index, so that a search makes no copies for members
// it passes over.
template <typename Visit>
void JsonValue::visitMembers(Visit visit) const
{
    if (node().kind != Kind::Object)
        return;
    std::size_t k = index_ + 1;
    for (std::uint32_t m = 0; m < node().count; ++m) {
        const std::size_t value = k + 1;
        if (!visit(data_->text(k), value))
            return;
        k = data_->after(value);
    }
}

std::vector<JsonValue::Member> JsonValue::members() const
{
    std::vector<Member> result;
    visitMembers([&](std::string_view key, std::size_t value) {
        result.emplace_back(std::string(key), JsonValue(data_, value));
        return true;
    });
    return result;
}

std::size_t JsonValue::size() const
{
    // Strings and booleans use count for other things, so they report 0 here.
    return node().kind == Kind::Array || node().kind == Kind::Object ? node().count : 0;
}

// A linear search that stops at the first match, so the first of several equal names wins. A
// member holding null is still found; an absent name, or a value that is no object, gives nothing.
std::optional<JsonValue> JsonValue::member(const std::string& key) const
{
    std::optional<JsonValue> found;
    visitMembers([&](std::string_view name, std::size_t value) {
        if (name != key)
            return true;
        found = JsonValue(data_, value);
        return false;
    });
    return found;
}

// Narrower than text(): a boolean, null, array or object counts as no text, the same as a missing
// member.
std::optional<std::string> JsonValue::fieldText(const std::string& key) const
{
    auto value = member(key);
    if (value && (value->isString() || value->isNumber()))
        return value->text();
    return std::nullopt;
}

std::string JsonValue::toJson() const
{
    std::string out;
    writeValue(*data_, index_, out);
    return out;
}

// Gives the fewest digits that read back as the same double, written out in full: 0.1 stays "0.1"
// and 1e21 becomes a 1 with 21 zeros. The names for NaN and infinity are not JSON, so writeValue()
// handles those before calling.
std::string shortestDecimal(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0"; // also for -0
    // The fixed format's shortest round-trip form: digits only, never an exponent.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return {};
    return std::string(buffer, end);
}

} // namespace platform
