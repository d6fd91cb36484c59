#pragma once
// Objects handed to the host's class-object system (class-info and method objects) live in
// zero-filled memory from calloc and go back with utFree, through their class's operator delete.
#include <cstdlib>
#include <new>
#include <utility>

#include "foundation/Exception.hpp"
#include "foundation/Memory.hpp"

namespace alm::ki {

// No memory raises the host's out-of-memory exception; a constructor that throws gives the
// memory back before its exception continues.
template <class T, class... Args>
T* makeInCalloc(Args&&... args) {
    void* memory = std::calloc(1, sizeof(T));
    if (memory == nullptr) throw foundation::core::except::bad_alloc();
    try {
        return ::new (memory) T(std::forward<Args>(args)...);
    } catch (...) {
        utFree(memory);
        throw;
    }
}

}  // namespace alm::ki
