#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace foldwright {

// Makes the elements of a vector without a value: a buffer that is filled by reads and copies
// before it is looked at gains nothing from being zeroed first, and zeroing a large one makes
// the system hand over every page of it even when a small file uses only the first.
template <class T>
class UninitialisedAllocator : public std::allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };

    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {
    }  // NOLINT: as std::allocator

    template <class U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

// Bytes of a reader's or writer's buffer: whatever they hold until they are written.
using ByteBuffer = std::vector<char, UninitialisedAllocator<char>>;

}  // namespace foldwright
