#pragma once

#include <cstddef>
#include <string>

namespace platform {

// What a received body goes through before it is text: undoing its Content-Encoding, then
// decoding its characters to UTF-8, each exactly once.
class HttpBody {
public:
    // The bytes or text, or why there are none.
    struct Result {
        bool ok = false;
        std::string bytes;
        std::string error;
    };

    // Undoes a Content-Encoding of "gzip" (or "x-gzip") or "deflate"; "identity" or none
    // leaves the bytes as they are. A body that does not decompress, an encoding not
    // known here, or an output over the limit is an error.
    [[nodiscard]] static Result decompress(std::string bytes, const std::string& contentEncoding, std::size_t limit);

    // The body as UTF-8 text, decoded once: from a byte-order mark, else from the XML
    // declaration at its start, else from the charset of the Content-Type, else as UTF-8.
    // An encoding that the platform does not know is an error; bytes that are not valid in
    // a known one are replaced.
    [[nodiscard]] static Result decodeText(std::string bytes, const std::string& contentType);
};

} // namespace platform
