// JSON for plain records: describe a record's fields once, then write it and read it back.
//
//     struct Item {
//         std::string name;
//         int price = 0;
//         static auto json_fields() {
//             return std::tuple{engine::json::field("name", &Item::name),
//                               engine::json::field("price", &Item::price)};
//         }
//     };
//     std::string text = engine::json::write(item, /*pretty=*/true);
//     Item back = engine::json::read<Item>(text);
//
// Members are written in the order the fields are listed. Reading is forgiving about what a later
// build may have added or dropped (unknown members are ignored, a missing member keeps the value the
// record is constructed with) and strict about everything else: text that is not JSON, a member of
// the wrong type, or a number that does not fit throws `engine::json::Error` with a message that
// names the member ("Items[2].price: expected an integer, found a string"). Callers decide what an
// error means for them.
//
// Field types: bool, integer types, float and double, std::string, std::vector of any of these, and
// records.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {

/// A JSON value whose object members keep the order they were added in.
using Document = nlohmann::ordered_json;

/// Bad input: not JSON, or JSON that does not fit the record. `what()` says where and why.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// One described member: its JSON name and the record's data member.
template <class Record, class T>
struct Field {
    const char* name;
    T Record::*member;
};

/// Describes one member: `name` the JSON member name; `member` the data member it maps to.
template <class Record, class T>
constexpr Field<Record, T> field(const char* name, T Record::*member) {
    return {name, member};
}

/// A record: a type with a static `json_fields()` that returns a std::tuple of `field(...)`.
template <class T>
concept Record = requires {
    T::json_fields();
};

namespace detail {

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};

/// "a string", "an object", ... for error messages.
std::string describe(const Document& value);
[[noreturn]] void mismatch(const std::string& where, const char* expected, const Document& found);
/// The member path of an element: "Items" + 2 → "Items[2]".
std::string element_path(const std::string& where, std::size_t index);
/// The member path of a member: "Items[2]" + "price" → "Items[2].price".
std::string member_path(const std::string& where, const char* name);

template <class T>
Document put(const T& value) {
    if constexpr (Record<T>) {
        Document out = Document::object();
        std::apply([&](const auto&... f) { ((out[f.name] = put(value.*(f.member))), ...); },
                   T::json_fields());
        return out;
    } else if constexpr (is_vector<T>::value) {
        Document out = Document::array();
        for (const auto& element : value) out.push_back(put(element));
        return out;
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>,
                      "engine::json: unsupported field type");
        return Document(value);
    }
}

template <class T>
void take(const Document& in, T& out, const std::string& where) {
    if constexpr (Record<T>) {
        if (!in.is_object()) mismatch(where, "an object", in);
        std::apply(
            [&](const auto&... f) {
                ((in.contains(f.name) ? take(in[f.name], out.*(f.member), member_path(where, f.name))
                                      : void()),
                 ...);
            },
            T::json_fields());
    } else if constexpr (is_vector<T>::value) {
        if (!in.is_array()) mismatch(where, "an array", in);
        T result;
        result.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            typename T::value_type element{};
            take(in[i], element, element_path(where, i));
            result.push_back(std::move(element));
        }
        out = std::move(result);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) mismatch(where, "true or false", in);
        out = in.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!in.is_number_integer()) mismatch(where, "an integer", in);
        bool fits = in.is_number_unsigned()
                        ? in.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                        : std::in_range<T>(in.get<std::int64_t>());
        if (!fits) throw Error(where + ": " + in.dump() + " is out of range");
        out = in.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number()) mismatch(where, "a number", in);
        out = in.get<T>();
    } else {
        static_assert(std::is_same_v<T, std::string>, "engine::json: unsupported field type");
        if (!in.is_string()) mismatch(where, "a string", in);
        out = in.get<std::string>();
    }
}

/// Parses `text`; throws `Error` when it is not JSON.
Document parse(std::string_view text);
/// Writes `doc`, indented by four spaces per level when `pretty`; invalid UTF-8 is replaced.
std::string dump(const Document& doc, bool pretty);

}  // namespace detail

/// The JSON value of `value` (a record, a vector, or a plain value).
///   `value` what to convert
template <class T>
Document to_document(const T& value) {
    return detail::put(value);
}

/// Builds a T from a JSON value; throws `Error` when it does not fit.
///   `doc` the JSON value
///   `where` the name of the value in error messages (empty for the top level)
template <class T>
T from_document(const Document& doc, const std::string& where = "") {
    T out{};
    detail::take(doc, out, where);
    return out;
}

/// The JSON text of `value`.
///   `value`  a record, a vector or a plain value
///   `pretty` one member a line, indented; otherwise compact on one line
template <class T>
std::string write(const T& value, bool pretty = false) {
    return detail::dump(to_document(value), pretty);
}

/// `text` with every byte that does not belong to a well-formed UTF-8 sequence (overlong forms,
/// surrogates and code points past U+10FFFF included) replaced by U+FFFD.
std::string valid_utf8(std::string_view text);

/// The JSON value of `text`; throws `Error` when it is not JSON.
inline Document parse_document(std::string_view text) {
    return detail::parse(text);
}

/// Reads a T from JSON text; throws `Error` when the text is not JSON or does not fit T.
///   `text` the JSON text (any whitespace)
template <class T>
T read(std::string_view text) {
    return from_document<T>(detail::parse(text));
}

}  // namespace engine::json
