#pragma once
#include <cstdint>
#include <string>

namespace eng {

/// A value handle to an engine object: index plus generation, zero meaning none.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

/// Base of everything a Ref can point at (scene objects and components).
/// Registers itself in the handle table for as long as it lives.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    /// Name of the scene object this is (or is on).
    virtual const std::string& name() const = 0;
    /// True once Destroy was called, before the end of the frame removes it.
    bool destroyPending() const { return destroyPending_; }

    /// Looks a handle up; null when its object is gone.
    static Object* Resolve(Handle h);

protected:
    friend class World;
    bool destroyPending_ = false;

private:
    Handle handle_;
};

/// Raised when code calls through an empty Ref. The frame loop catches it,
/// logs the line and goes on with the next component.
class NullReferenceException : public std::exception {
public:
    const char* what() const noexcept override { return "Object reference not set: the object was destroyed or never set"; }
};

}  // namespace eng
