#pragma once
// Field lists: an answer model names each wire field once, as its key and its member, in a
// static member function, and decodeValue<T> / encodeValue (Core/Json.h) derive both its
// decoding and its encoding from that list:
//
//     struct Quota {
//         QuotaUse window;
//         QuotaUse week;
//         static constexpr auto wireFields() {
//             return std::tuple{Field{"window", &Quota::window}, Field{"week", &Quota::week}};
//         }
//     };
//
// The strict reader's rules hold: a value that isn't an object, a missing required key or a value
// of the wrong type fails with DecodeError; a std::optional member is none when its key is
// missing or null, and is left out of the encoding when none; a WhenTrue reads a missing or null
// key as false; keys the list doesn't name are ignored. Fields are read and written in list order,
// so a request body encoded from a list goes out with its members in that order (a Body).
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "MorvuCLI/Core/Json.h"

namespace morvu {

// A field read and written by the rules of its member's type (`field` and `put`).
template <class Model, class Member> struct Field {
    const char* key;
    Member Model::*member;

    void read(const Json& j, Model& model) const { field(j, key, model.*member); }
    template <class J> void write(J& j, const Model& model) const { put(j, key, model.*member); }
};
template <class Model, class Member> Field(const char*, Member Model::*) -> Field<Model, Member>;

// A field that takes `fallback` when its key is missing or null (`fieldOr`); always written.
template <class Model, class Member> struct FieldOr {
    const char* key;
    Member Model::*member;
    Member fallback;

    void read(const Json& j, Model& model) const { fieldOr(j, key, model.*member, fallback); }
    template <class J> void write(J& j, const Model& model) const { put(j, key, model.*member); }
};
template <class Model, class Member>
FieldOr(const char*, Member Model::*, std::type_identity_t<Member>) -> FieldOr<Model, Member>;

// A field whose value has a reading of its own, such as a word naming an enumerator or text that
// must pass a check: `reader(value, key)` gives the value or throws DecodeError. The key is
// required, unless the member is a std::optional, which a missing or null key leaves none. Such
// a field has no writing, so a model holding one can only be read.
template <class Model, class Member, class Reader> struct FieldWith {
    const char* key;
    Member Model::*member;
    Reader reader;

    void read(const Json& j, Model& model) const {
        const Json* value = json_detail::member(j, key);
        Member& out = model.*member;
        if constexpr (json_detail::IsOptional<Member>::value) {
            if (!value || value->is_null()) {
                out = std::nullopt;
                return;
            }
        } else {
            if (!value) json_detail::fail("present", key);
        }
        out = reader(*value, key);
    }
};
template <class Model, class Member, class Reader>
FieldWith(const char*, Member Model::*, Reader) -> FieldWith<Model, Member, Reader>;

// Calls `fn` with each entry of T's field list, in list order.
template <FieldListed T, class Fn> constexpr void forEachField(Fn&& fn) {
    std::apply([&fn](const auto&... entry) { (fn(entry), ...); }, T::wireFields());
}

template <FieldListed T> T decodeFields(const Json& j, std::string_view path) {
    if (!j.is_object()) json_detail::fail("an object", path);
    T out{};
    forEachField<T>([&](const auto& entry) { entry.read(j, out); });
    return out;
}

template <FieldListed T> Body encodeFields(const T& model) {
    Body j = Body::object();
    forEachField<T>([&](const auto& entry) { entry.write(j, model); });
    return j;
}

} // namespace morvu
