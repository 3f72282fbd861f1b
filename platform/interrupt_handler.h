// An entry of the interrupt vector table: the far address of a handler, modelled as a plain
// function with its context so that a program can save, compare and restore it as one unit.
#pragma once

namespace retrace {

struct InterruptHandler {
    using Entry = void (*)(void* context);

    Entry entry = nullptr;
    void* context = nullptr;

    // Binds a member function without arguments, e.g. InterruptHandler::of<&Player::isr>(this).
    template <auto Member, class Object>
    static InterruptHandler of(Object* object) {
        return {[](void* context) { (static_cast<Object*>(context)->*Member)(); }, object};
    }

    explicit operator bool() const { return entry != nullptr; }
    bool operator==(const InterruptHandler&) const = default;
    void operator()() const { entry(context); }
};

}  // namespace retrace
