/*
 * Holds the parts of the JSON layer that need no templates. `parse` and `mismatch` report bad
 * input as `Error`, naming the spot by the path that `element_path` and `member_path` extend as
 * reading descends. `valid_utf8` stands apart and works on raw bytes, not on documents.
 */
#include "platform/json.h"

namespace engine::json::detail {

std::string describe(const Document& value) {
    switch (value.type()) {
        case Document::value_t::null:
            return "null";
        case Document::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case Document::value_t::string:
            return "a string";
        case Document::value_t::array:
            return "an array";
        case Document::value_t::object:
            return "an object";
        case Document::value_t::number_float:
            return "the number " + value.dump();
        // Signed and unsigned integers are separate types in the library and both land here.
        default:
            return "the integer " + value.dump();
    }
}

void mismatch(const std::string& where, const char* expected, const Document& found) {
    // An empty path means the top level. A price of 2.5 reads "Items[2].price: expected an
    // integer, found the number 2.5".
    throw Error((where.empty() ? std::string("the document") : where) + ": expected " + expected +
                ", found " + describe(found));
}

std::string element_path(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

std::string member_path(const std::string& where, const char* name) {
    // A top-level member has no parent path, so it gets no leading dot.
    return where.empty() ? std::string(name) : where + "." + name;
}

Document parse(std::string_view text) {
    try {
        return Document::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text starts with its own error code in brackets; the rest is for people.
        std::string detail = e.what();
        if (auto close = detail.find("] "); detail.starts_with("[") && close != std::string::npos)
            detail = detail.substr(close + 2);
        throw Error("not valid JSON: " + detail);
    }
}

std::string dump(const Document& doc, bool pretty) {
    // An indent of -1 selects the compact form. The `replace` handler matters because the
    // library's default throws on invalid UTF-8.
    return doc.dump(pretty ? 4 : -1, ' ', false, Document::error_handler_t::replace);
}

}  // namespace engine::json::detail

namespace engine::json {

std::string valid_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char c = byte(i);
        // The length of the sequence this byte begins and the range of its second byte.
        std::size_t len = 0;
        // This is the usual range of a following byte; some first bytes narrow it for the second
        // byte only.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c < 0x80) {
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;  // shorter forms of smaller code points
            if (c == 0xED) hi = 0x9F;  // the surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
        }
        // A length of 0 marks a byte that can't begin a sequence. The size test comes first, so a
        // sequence cut off at the end is never read past it.
        bool ok = len > 0 && i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k)
            ok = byte(i + k) >= (k == 1 ? lo : 0x80) && byte(i + k) <= (k == 1 ? hi : 0xBF);
        if (ok) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            // Skips one byte only, so good text after a bad byte survives: E2 41 becomes U+FFFD
            // and then "A".
            ++i;
        }
    }
    return out;
}

}  // namespace engine::json
