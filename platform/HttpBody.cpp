#include "platform/HttpBody.h"
#include "platform/XmlDocument.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <zlib.h>

namespace platform {

namespace {

std::string lowerTrimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    std::string out = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

HttpBody::Result failure(std::string error)
{
    HttpBody::Result result;
    result.error = std::move(error);
    return result;
}

HttpBody::Result success(std::string bytes)
{
    HttpBody::Result result;
    result.ok = true;
    result.bytes = std::move(bytes);
    return result;
}

// Inflates with the given window bits (zlib's: 16 + 15 for gzip, 15 for a zlib stream, -15
// for raw deflate). Gzip members may follow one another; anything else after the end of
// the stream, or a stream that stops before its end, does not decompress.
HttpBody::Result inflateAll(const std::string& in, int windowBits, const std::string& name, std::size_t limit)
{
    z_stream stream {};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return failure("Cannot start decompressing the " + name + " body");
    const std::string broken = "Content-Encoding " + name + ": the body does not decompress";
    std::string out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    constexpr std::size_t piece = 64 * 1024;
    for (;;) {
        const std::size_t had = out.size();
        out.resize(had + piece);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + had);
        stream.avail_out = static_cast<uInt>(piece);
        const int status = inflate(&stream, Z_NO_FLUSH);
        out.resize(had + piece - stream.avail_out);
        if (out.size() > limit) {
            inflateEnd(&stream);
            return failure("Decompressed body larger than the limit of " + std::to_string(limit) + " bytes");
        }
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0)
                break;
            if (windowBits > 16 && inflateReset(&stream) == Z_OK)
                continue;
            inflateEnd(&stream);
            return failure(broken);
        }
        if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_out == 0)) {
            inflateEnd(&stream);
            return failure(broken);
        }
        if (stream.avail_in == 0 && stream.avail_out != 0) { // the input stopped before the stream's end
            inflateEnd(&stream);
            return failure(broken);
        }
    }
    inflateEnd(&stream);
    return success(std::move(out));
}

std::string charsetOf(const std::string& contentType)
{
    const std::string lower = lowerTrimmed(contentType);
    const std::size_t at = lower.find("charset=");
    if (at == std::string::npos)
        return {};
    std::string value = lowerTrimmed(lower.substr(at + 8, lower.find(';', at) - (at + 8)));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    return value;
}

bool isUtf8Name(const std::string& name) { return name == "utf-8" || name == "utf8"; }

HttpBody::Result decodeAs(std::string bytes, std::size_t skip, const std::string& name)
{
    const QByteArrayView view(bytes.data() + skip, static_cast<qsizetype>(bytes.size() - skip));
    if (isUtf8Name(lowerTrimmed(name))) {
        if (view.isValidUtf8()) {
            bytes.erase(0, skip);
            return success(std::move(bytes));
        }
        return success(QString::fromUtf8(view).toStdString());
    }
    const bool plainName = !name.empty() && name.size() <= 40
        && std::all_of(name.begin(), name.end(),
            [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':'; });
    QStringDecoder decoder(plainName ? name.c_str() : "");
    if (!plainName || !decoder.isValid())
        return failure("Unknown text encoding \"" + name.substr(0, 40) + "\"");
    const QString text = decoder.decode(view);
    return success(text.toStdString());
}

} // namespace

HttpBody::Result HttpBody::decompress(std::string bytes, const std::string& contentEncoding, std::size_t limit)
{
    const std::string encoding = lowerTrimmed(contentEncoding);
    if (encoding.empty() || encoding == "identity" || bytes.empty())
        return success(std::move(bytes));
    if (encoding == "gzip" || encoding == "x-gzip")
        return inflateAll(bytes, 16 + MAX_WBITS, encoding, limit);
    if (encoding == "deflate") {
        // The name stands for a zlib stream, but some servers send raw deflate under it.
        Result wrapped = inflateAll(bytes, MAX_WBITS, encoding, limit);
        return wrapped.ok || wrapped.error.starts_with("Decompressed") ? wrapped
                                                                       : inflateAll(bytes, -MAX_WBITS, encoding, limit);
    }
    return failure("Content-Encoding \"" + contentEncoding.substr(0, 40) + "\" is not supported");
}

HttpBody::Result HttpBody::decodeText(std::string bytes, const std::string& contentType)
{
    struct Mark {
        const char* bytes;
        std::size_t size;
        const char* name;
    };
    // UTF-32LE's mark begins with UTF-16LE's, so it is looked for first.
    static const Mark marks[] = { { "\xEF\xBB\xBF", 3, "UTF-8" }, { "\xFF\xFE\0\0", 4, "UTF-32LE" },
        { "\0\0\xFE\xFF", 4, "UTF-32BE" }, { "\xFF\xFE", 2, "UTF-16LE" }, { "\xFE\xFF", 2, "UTF-16BE" } };
    for (const Mark& mark : marks)
        if (bytes.size() >= mark.size && std::memcmp(bytes.data(), mark.bytes, mark.size) == 0)
            return decodeAs(std::move(bytes), mark.size, mark.name);

    // A declaration written in UTF-16 without a mark still shows which byte order it uses.
    if (bytes.compare(0, 4, std::string("<\0?\0", 4)) == 0)
        return decodeAs(std::move(bytes), 0, "UTF-16LE");
    if (bytes.compare(0, 4, std::string("\0<\0?", 4)) == 0)
        return decodeAs(std::move(bytes), 0, "UTF-16BE");

    // A declaration that could be read as ASCII cannot be right in naming UTF-16 or UTF-32
    // (a text converted without its declaration): such a text is read as if it had none.
    const auto declared = XmlDocument::declaredEncoding(bytes);
    std::string name = declared ? declared->name : std::string();
    const std::string lower = lowerTrimmed(name);
    if (lower.starts_with("utf-16") || lower.starts_with("utf-32") || lower.starts_with("ucs"))
        name.clear();
    if (name.empty())
        name = charsetOf(contentType);
    return decodeAs(std::move(bytes), 0, name.empty() ? "UTF-8" : name);
}

} // namespace platform
