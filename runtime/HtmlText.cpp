#include "runtime/HtmlText.h"
#include "runtime/TextUtil.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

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

struct Open {
    std::string name;
    TextFormat format; // the format in force inside this element
};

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
        size_t semi = text.find(';', i + 1);
        if (semi == std::string::npos || semi - i > 10) {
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
    std::vector<Run> runs;
    std::vector<Open> open;
    TextFormat current;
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
        runs.push_back({ text, current });
    };
    auto lineBreak = [&] {
        pendingBreak = false;
        anyText = true;
        runs.push_back({ "\n", current });
    };
    auto close = [&](const std::string& name) {
        for (size_t k = open.size(); k-- > 0;) {
            if (open[k].name != name)
                continue;
            current = k == 0 ? TextFormat {} : open[k - 1].format;
            open.resize(k);
            return true;
        }
        return false;
    };

    std::string text;
    size_t i = 0, n = html.size();
    while (i < n) {
        char c = html[i];
        if (c == '\r') {
            text += '\n';
            i += (i + 1 < n && html[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        size_t end = c == '<' ? html.find('>', i + 1) : std::string::npos;
        bool tagStart = c == '<' && i + 1 < n
            && (std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/' || html[i + 1] == '!');
        if (!tagStart || end == std::string::npos) {
            text += c;
            ++i;
            continue;
        }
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
        if (tag.name == "b" || tag.name == "strong")
            set.bold = true;
        else if (tag.name == "i" || tag.name == "em")
            set.italic = true;
        else if (tag.name == "u")
            set.underline = true;
        else if (tag.name == "p") {
            if (auto it = tag.attributes.find("align"); it != tag.attributes.end())
                set.align = TextFormat::alignFromName(lower(it->second));
        } else if (tag.name == "font") {
            if (auto it = tag.attributes.find("color"); it != tag.attributes.end()) {
                std::uint32_t color;
                if (parseColor(it->second, color))
                    set.color = color;
            }
            if (auto it = tag.attributes.find("size"); it != tag.attributes.end() && !it->second.empty()) {
                const std::string& v = it->second;
                char* stop = nullptr;
                double value = std::strtod(v.c_str(), &stop);
                if (stop != v.c_str() && value == value) {
                    double from = current.size.value_or(baseSize);
                    double size = (v[0] == '+' || v[0] == '-') ? from + value : value;
                    if (size >= 1 && size <= 1000)
                        set.size = size;
                }
            }
            if (auto it = tag.attributes.find("face"); it != tag.attributes.end() && !it->second.empty())
                set.font = it->second;
        } else {
            continue; // not in the subset: the tag goes, its content stays
        }
        if (selfClosing)
            continue;
        current = current.mergedWith(set);
        open.push_back({ tag.name, current });
    }
    emit(decodeEntities(text));
    return runs;
}

} // namespace rt
