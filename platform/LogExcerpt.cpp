#include "platform/LogExcerpt.h"

namespace platform {

std::string logExcerpt(const std::string& text, std::size_t limit)
{
    std::size_t kept = text.size();
    if (kept > limit) {
        kept = limit;
        // Not in the middle of a UTF-8 sequence.
        while (kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80)
            --kept;
    }
    std::string out;
    out.reserve(kept + 48);
    for (std::size_t i = 0; i < kept; ++i) {
        if (text[i] == '\n')
            out += "\\n";
        else if (text[i] == '\r')
            out += "\\r";
        else
            out += text[i];
    }
    if (kept < text.size())
        out += " ... (" + std::to_string(text.size() - kept) + " more bytes left out)";
    return out;
}

} // namespace platform
