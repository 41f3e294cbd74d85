/*
 * Holds the non-template half of the record reader and writer. The header's templates extend a
 * path such as Items[2].price as they descend and pass it to mismatch on a wrong type. Malformed
 * text and wrong types both reach the caller as Error.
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
        // Signed and unsigned integers both land here.
        default:
            return "the integer " + value.dump();
    }
}

void mismatch(const std::string& where, const char* expected, const Document& found) {
    throw Error((where.empty() ? std::string("the document") : where) + ": expected " + expected +
                ", found " + describe(found));
}

std::string element_path(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

std::string member_path(const std::string& where, const char* name) {
    return where.empty() ? std::string(name) : where + "." + name;
}

Document parse(std::string_view text) {
    try {
        return Document::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text starts with its own error code in brackets; the rest is for people.
        std::string detail = e.what();
        // "[json.exception.parse_error.101] parse error" becomes "parse error": `close` is the
        // bracket's index, so adding 2 skips the bracket and the space.
        if (auto close = detail.find("] "); detail.starts_with("[") && close != std::string::npos)
            detail = detail.substr(close + 2);
        throw Error("not valid JSON: " + detail);
    }
}

std::string dump(const Document& doc, bool pretty) {
    // An indent of -1 selects the one-line form. The library's default handler would throw on
    // invalid UTF-8.
    return doc.dump(pretty ? 4 : -1, ' ', false, Document::error_handler_t::replace);
}

}  // namespace engine::json::detail
