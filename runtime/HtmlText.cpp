#include "runtime/HtmlText.h"
#include "runtime/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace rt {

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

void appendCharacter(std::string& out, unsigned long cp)
{
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    appendUtf8(out, cp);
}

struct Tag {
    std::string name; // lower case
    bool closing = false;
    std::map<std::string, std::string> attributes; // names in lower case, values decoded
};

// Reads the inside of <...>. Attribute values may be quoted with ' or " or bare.
Tag readTag(const std::string& inside)
{
    Tag tag;
    size_t i = 0, n = inside.size();
    auto skipSpace = [&] {
        while (i < n && std::isspace(static_cast<unsigned char>(inside[i])))
            ++i;
    };
    skipSpace();
    if (i < n && inside[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t start = i;
    while (i < n && (std::isalnum(static_cast<unsigned char>(inside[i])) || inside[i] == '_' || inside[i] == '-'))
        ++i;
    tag.name = lower(inside.substr(start, i - start));
    for (;;) {
        skipSpace();
        if (i >= n)
            break;
        start = i;
        while (i < n && inside[i] != '=' && inside[i] != '/' && !std::isspace(static_cast<unsigned char>(inside[i])))
            ++i;
        std::string key = lower(inside.substr(start, i - start));
        if (key.empty()) {
            ++i; // a stray '/' or '='
            continue;
        }
        skipSpace();
        std::string value;
        if (i < n && inside[i] == '=') {
            ++i;
            skipSpace();
            if (i < n && (inside[i] == '"' || inside[i] == '\'')) {
                char quote = inside[i++];
                start = i;
                while (i < n && inside[i] != quote)
                    ++i;
                value = inside.substr(start, i - start);
                if (i < n)
                    ++i;
            } else {
                start = i;
                while (i < n && !std::isspace(static_cast<unsigned char>(inside[i])))
                    ++i;
                value = inside.substr(start, i - start);
            }
        }
        tag.attributes[key] = HtmlText::decodeEntities(value);
    }
    return tag;
}

// Longer "face" values are no font names; they are dropped like a size that is no number.
constexpr std::size_t MAX_FACE = 256;
// An entity name is short; a '&' with no ';' this close is text.
constexpr std::size_t MAX_ENTITY = 10;

} // namespace

bool HtmlText::parseColor(const std::string& text, std::uint32_t& out)
{
    std::string s = text;
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); }), s.end());
    if (!s.empty() && s[0] == '#')
        s.erase(0, 1);
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        s.erase(0, 2);
    if (s.size() == 3)
        s = { s[0], s[0], s[1], s[1], s[2], s[2] };
    if (s.size() != 6 || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return false;
    out = static_cast<std::uint32_t>(std::strtoul(s.c_str(), nullptr, 16));
    return true;
}

std::string HtmlText::decodeEntities(const std::string& text)
{
    static const std::map<std::string, unsigned long> named
        = { { "amp", '&' }, { "lt", '<' }, { "gt", '>' }, { "quot", '"' }, { "apos", '\'' }, { "nbsp", 0xA0 } };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // Only the next few characters are looked at, so that a run of stray '&' costs no more
        // than the text it is in.
        size_t semi = std::string::npos;
        for (size_t k = i + 1; k < std::min(text.size(), i + MAX_ENTITY + 1); ++k) {
            if (text[k] == ';') {
                semi = k;
                break;
            }
        }
        if (semi == std::string::npos) {
            out += '&';
            continue;
        }
        std::string name = text.substr(i + 1, semi - i - 1);
        unsigned long cp = 0;
        bool ok = false;
        if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string digits = name.substr(hex ? 2 : 1);
            ok = !digits.empty() && std::all_of(digits.begin(), digits.end(), [hex](unsigned char c) {
                return hex ? std::isxdigit(c) : std::isdigit(c);
            });
            if (ok)
                cp = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        } else if (auto it = named.find(lower(name)); it != named.end()) {
            cp = it->second;
            ok = true;
        }
        if (!ok) {
            out += '&';
            continue;
        }
        appendCharacter(out, cp);
        i = semi;
    }
    return out;
}

std::vector<HtmlText::Run> HtmlText::parse(const std::string& html, double baseSize)
{
    using Format = std::shared_ptr<const TextFormat>;
    struct Open {
        std::string name;
        Format format; // the format in force inside this element
    };
    std::vector<Run> runs;
    std::vector<Open> open;
    // How many elements of each name are open, so that a closing tag that matches none is
    // dropped at once instead of searching the whole stack.
    std::unordered_map<std::string, int> openCount;
    // The formats made so far by the settings of a tag on top of the format around it: an
    // element opened again and again inside the same one shares one format.
    std::map<std::pair<const TextFormat*, std::string>, Format> made;
    const Format none = std::make_shared<const TextFormat>();
    Format current = none;
    bool pendingBreak = false; // a paragraph ended; the next text starts on a new line
    bool anyText = false;

    auto emit = [&](const std::string& raw) {
        if (raw.empty())
            return;
        std::string text;
        if (pendingBreak && anyText)
            text += '\n';
        pendingBreak = false;
        anyText = true;
        text += raw;
        runs.push_back({ std::move(text), current });
    };
    auto lineBreak = [&] {
        pendingBreak = false;
        anyText = true;
        runs.push_back({ "\n", current });
    };
    auto close = [&](const std::string& name) {
        auto count = openCount.find(name);
        if (count == openCount.end() || count->second == 0)
            return;
        // Elements left open inside the closed one end with it.
        for (;;) {
            const bool found = open.back().name == name;
            --openCount[open.back().name];
            open.pop_back();
            if (found)
                break;
        }
        current = open.empty() ? none : open.back().format;
    };
    auto enter = [&](const std::string& name, const TextFormat& set, const std::string& key) {
        Format& format = made[{ current.get(), key }];
        if (!format) {
            TextFormat merged = current->mergedWith(set);
            // Bold inside bold is the same format, however deep.
            format = merged == *current ? current : std::make_shared<const TextFormat>(std::move(merged));
        }
        current = format;
        open.push_back({ name, current });
        ++openCount[name];
    };

    std::string text;
    size_t i = 0, n = html.size();
    // The next '>' at or after the current place; found once for all the '<' before it.
    size_t nextClose = 0;
    while (i < n) {
        char c = html[i];
        if (c == '\r') {
            text += '\n';
            i += (i + 1 < n && html[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        bool tagStart = c == '<' && i + 1 < n
            && (std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/' || html[i + 1] == '!');
        if (tagStart && nextClose != std::string::npos && nextClose <= i)
            nextClose = html.find('>', i + 1);
        if (!tagStart || nextClose == std::string::npos) {
            text += c;
            ++i;
            continue;
        }
        const size_t end = nextClose;
        emit(decodeEntities(text));
        text.clear();
        std::string inside = html.substr(i + 1, end - i - 1);
        i = end + 1;
        if (!inside.empty() && inside[0] == '!')
            continue; // comments and doctypes
        Tag tag = readTag(inside);
        bool selfClosing = !inside.empty() && inside.back() == '/';
        if (tag.name == "br") {
            lineBreak();
            continue;
        }
        if (tag.name == "p") {
            if (anyText)
                pendingBreak = true;
            if (tag.closing) {
                close("p");
                continue;
            }
        }
        if (tag.closing) {
            close(tag.name);
            continue;
        }
        TextFormat set;
        std::string key; // what set holds, as text
        if (tag.name == "b" || tag.name == "strong") {
            set.bold = true;
            key = "b";
        } else if (tag.name == "i" || tag.name == "em") {
            set.italic = true;
            key = "i";
        } else if (tag.name == "u") {
            set.underline = true;
            key = "u";
        } else if (tag.name == "p") {
            key = "p";
            if (auto it = tag.attributes.find("align"); it != tag.attributes.end()) {
                set.align = TextFormat::alignFromName(lower(it->second));
                key += std::to_string(static_cast<int>(*set.align));
            }
        } else if (tag.name == "font") {
            key = "f";
            if (auto it = tag.attributes.find("color"); it != tag.attributes.end()) {
                std::uint32_t color;
                if (parseColor(it->second, color)) {
                    set.color = color;
                    key += "c" + std::to_string(color);
                }
            }
            if (auto it = tag.attributes.find("size"); it != tag.attributes.end() && !it->second.empty()) {
                const std::string& v = it->second;
                char* stop = nullptr;
                double value = std::strtod(v.c_str(), &stop);
                if (stop != v.c_str() && value == value) {
                    double from = current->size.value_or(baseSize);
                    double size = (v[0] == '+' || v[0] == '-') ? from + value : value;
                    if (size >= 1 && size <= 1000) {
                        set.size = size;
                        key += "s" + std::to_string(size);
                    }
                }
            }
            if (auto it = tag.attributes.find("face");
                it != tag.attributes.end() && !it->second.empty() && it->second.size() <= MAX_FACE) {
                set.font = it->second;
                key += "n" + it->second;
            }
        } else {
            continue; // not in the subset: the tag goes, its content stays
        }
        if (selfClosing)
            continue;
        enter(tag.name, set, key);
    }
    emit(decodeEntities(text));
    return runs;
}

} // namespace rt
