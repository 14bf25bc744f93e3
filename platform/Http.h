#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// HTTP GET and form POST for the app. Every outcome arrives later from the event loop,
// never inside the call, and each request reports only to the handlers given with it.
// Bodies are read straight into the text the handler receives, never copied on the way.
class Http {
public:
    // No body is read beyond this size, from the network or from a file: a larger one is an
    // I/O error with its own description.
    static constexpr std::size_t MAX_BODY_BYTES = 16 * 1024 * 1024;

    using CompleteHandler = std::function<void(const std::string& body)>;
    using ErrorHandler = std::function<void(const std::string& description)>;
    using Field = std::pair<std::string, std::string>;
    using Header = std::pair<std::string, std::string>;

    // What a lower-level exchange reports: an answer with a status (any status but a
    // redirect), or an I/O failure with a description: no answer (refused, unreachable, bad
    // certificate...), a connection closed before the answer, a transfer that broke before
    // its end, a body over the limit or one that does not decompress or decode, or a
    // redirect that was not followed to an answer (a loop, an unsafe target).
    struct Response {
        bool ioError = false;
        int status = 0;
        std::string body;
        std::string error;
    };
    using ResponseHandler = std::function<void(const Response&)>;

    // GET an absolute URL, or read a shipped file when the address is a relative name
    // ("hotels.xml" reads <assets>/hotels.xml, with no network). The body is decompressed
    // and decoded to UTF-8 once (HttpBody); a body that does neither is an I/O error. No
    // request is ever sent twice: a connection that closes without an answer is an I/O error.
    // Redirects (at most 20, never to a less safe scheme) are each a request of their own.
    // An answer with an HTTP error status (400 and above) counts as an I/O error.
    static void get(const std::string& address, CompleteHandler onComplete, ErrorHandler onError);

    // POST an application/x-www-form-urlencoded body holding the fields in the given order.
    static void post(
        const std::string& url, const std::vector<Field>& fields, CompleteHandler onComplete, ErrorHandler onError);

    // The exchange that the backend and push clients build on: any method, headers and body;
    // every status is delivered as an answer.
    static void send(const std::string& method, const std::string& url, const std::vector<Header>& headers,
        const std::string& body, ResponseHandler onResponse);

    // The URL-encoded form text of the fields, as post() sends it.
    [[nodiscard]] static std::string encodeForm(const std::vector<Field>& fields);

    // Folder of the shipped files that relative names read (default: the source assets).
    static void setAssetsDir(const std::string& folder);
    [[nodiscard]] static std::string assetsDir();
};

} // namespace platform
