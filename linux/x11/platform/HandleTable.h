// The graphics layer's objects by handle: each handle names one object of one of the kinds
// given, handles count up from 1 and are never reused, so a stale or made-up handle, or one of
// another kind, finds nothing.
#pragma once

#include <unordered_map>
#include <utility>
#include <variant>

#include "ports/GraphicsLayer.h"

template <typename... Kinds>
class HandleTable {
public:
    using Object = std::variant<Kinds...>;

    GraphicsHandle Add(Object object) {
        const GraphicsHandle handle = next_++;
        objects_.emplace(handle, std::move(object));
        return handle;
    }

    // The object of kind T the handle names, or none.
    template <typename T>
    T* Find(GraphicsHandle handle) {
        const auto found = objects_.find(handle);
        return found == objects_.end() ? nullptr : std::get_if<T>(&found->second);
    }

    void Erase(GraphicsHandle handle) { objects_.erase(handle); }

private:
    std::unordered_map<GraphicsHandle, Object> objects_;
    GraphicsHandle next_ = 1;
};
