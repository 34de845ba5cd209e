#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

namespace hh::editor {

// Allocates arrays of two megabytes and more on huge pages where the system lends them: a full
// layer's records fill tens of megabytes at once, and on ordinary pages a fault per four
// kilobytes is most of the time a load takes. Smaller arrays come from the usual allocator.
template <class T>
struct PageArrayAllocator {
    using value_type = T;
    static constexpr size_t kHugePage = size_t{2} << 20;

    PageArrayAllocator() = default;
    template <class U>
    PageArrayAllocator(const PageArrayAllocator<U>&) {}

    T* allocate(size_t count) {
        const size_t bytes = count * sizeof(T);
        if (bytes < kHugePage) return static_cast<T*>(::operator new(bytes));
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* memory = std::aligned_alloc(kHugePage, rounded);
        if (!memory) throw std::bad_alloc();
        // Only advice: without huge pages the array is on ordinary ones.
        ::madvise(memory, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, size_t count) {
        if (count * sizeof(T) < kHugePage)
            ::operator delete(memory);
        else
            std::free(memory);
    }
    template <class U>
    bool operator==(const PageArrayAllocator<U>&) const {
        return true;
    }
};

// Text of a whole layer being put together.
using PageString = std::basic_string<char, std::char_traits<char>, PageArrayAllocator<char>>;

}  // namespace hh::editor
