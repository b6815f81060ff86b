/*
 * Turns encoded bytes into the same kind of ordered JSON tree that ToTree builds from memory, so
 * the two can be compared directly. ReferenceDecode unpacks one value and FromObject converts it
 * recursively. Since the trees keep insertion order, a comparison also notices map keys written in
 * the wrong order.
 */
#pragma once
// msgpack-cxx as the independent decoder: what we encode, it must read to the same structure.
#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/Models/RecordSamples.h"

namespace recordsamples {

inline Tree FromObject(const msgpack::object& object) {
    switch (object.type) {
    case msgpack::type::NIL:
        return Tree(nullptr);
    case msgpack::type::BOOLEAN:
        return Tree(object.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
        // An int32 value passes through this cast unchanged and ends up signed, as in ToTree.
        return Tree(static_cast<int64_t>(object.via.u64));
    case msgpack::type::NEGATIVE_INTEGER:
        return Tree(object.via.i64);
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        // The library widens a float32 into f64 as well, which matches the cast to double in
        // ToTree.
        return Tree(object.via.f64);
    case msgpack::type::STR:
        return Tree(std::string(object.via.str.ptr, object.via.str.size));
    case msgpack::type::ARRAY: {
        Tree array = Tree::array();
        for (uint32_t i = 0; i < object.via.array.size; ++i) {
            array.push_back(FromObject(object.via.array.ptr[i]));
        }
        return array;
    }
    case msgpack::type::MAP: {
        Tree map = Tree::object();
        for (uint32_t i = 0; i < object.via.map.size; ++i) {
            const auto& key = object.via.map.ptr[i].key;
            if (key.type != msgpack::type::STR) {
                throw std::runtime_error("a map key that is not a string");
            }
            std::string name(key.via.str.ptr, key.via.str.size);
            // Assigning twice would silently keep the later value and hide a field that was
            // written twice.
            if (map.contains(name)) {
                throw std::runtime_error("a repeated key: " + name);
            }
            map[name] = FromObject(object.via.map.ptr[i].val);
        }
        return map;
    }
    default:
        throw std::runtime_error("a kind of value the protocol never writes");
    }
}

// The structure msgpack-cxx reads from `bytes`; the whole input must be one value.
inline Tree ReferenceDecode(const std::vector<uint8_t>& bytes) {
    // unpack stores here how many bytes it consumed.
    std::size_t offset = 0;
    msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size(), offset);
    if (offset != bytes.size()) {
        throw std::runtime_error("bytes after the value");
    }
    // The object points into memory owned by the handle, so the tree is built while the handle is
    // alive.
    return FromObject(handle.get());
}

} // namespace recordsamples
