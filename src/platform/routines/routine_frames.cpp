// Coroutine frames of routines come from the size-class free lists, so a crowd of new routines
// seldom reaches the heap.
#include "platform/core/free_lists.h"
#include "platform/routines/routine.h"

namespace sf {

void* Routine::promise_type::operator new(std::size_t size) { return freelists::take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept { freelists::give(frame, size); }

}  // namespace sf
