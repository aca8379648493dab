// What the lean command.com takes from a C++ library and libc++'s headers leave out: the
// allocation functions and the new-handler, std::string's members, std::to_string of integers,
// the steady clock, the prime sizes of the unordered containers and the library's abort.
// The program throws nothing and builds without exceptions, so memory that can't be had ends
// the program through the new-handler; one the program installs (std::set_new_handler) takes
// the place of the plain end below. One thread: the handler needs no lock.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "platform/dos/dos_error.h"

namespace {

std::new_handler installed_handler = nullptr;

// The end of a program that installed no handler of its own: the DOS report, and status 1.
// Writing it allocates nothing.
[[noreturn]] void end_out_of_memory() {
  const std::string_view message = platform::error_message(platform::Error::kOutOfMemory);
  (void)::write(STDERR_FILENO, message.data(), message.size());
  (void)::write(STDERR_FILENO, "\r\n", 2);
  ::_exit(1);
}

// The first small allocations come from one static area, one after the other, and are never
// given back: a start makes a few dozen, of a handful of sizes, which the C library would
// spread over a fresh mapped page per size, each a system call and two page faults. The area
// stays small, so what it never reuses is little; once it is used up, everything comes from
// the C library.
class StartArea {
 public:
  void* take(std::size_t size) noexcept {
    // Every allocation gets a place of its own, one of no bytes too.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + kAlign - 1) & ~(kAlign - 1);
    if (size > kLargest || kSize - used_ < rounded) return nullptr;
    void* memory = bytes_ + used_;
    used_ += rounded;
    return memory;
  }
  bool holds(const void* memory) const noexcept {
    const auto* byte = static_cast<const unsigned char*>(memory);
    return byte >= bytes_ && byte < bytes_ + kSize;
  }

 private:
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t kSize = 64 * 1024;
  static constexpr std::size_t kLargest = 4096;
  // The count first, beside the C library's own variables, so that a start's small
  // allocations touch only the pages they fill.
  std::size_t used_ = 0;
  alignas(kAlign) unsigned char bytes_[kSize] = {};
};

// Ready before any constructor of the program can allocate. In the large-data section, which
// follows .bss, so that the C library's variables share a page with the program's data (GCC
// leaves it zero-filled; clang 16 writes its zeros into the file).
__attribute__((section(".lbss"))) constinit StartArea start_area;

void* try_allocate(std::size_t size) noexcept {
  if (void* memory = start_area.take(size)) return memory;
  return std::malloc(size == 0 ? 1 : size);
}

void release(void* memory) noexcept {
  if (!start_area.holds(memory)) std::free(memory);
}

template <typename Number>
std::string decimal(Number value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

bool is_prime(std::size_t n) {
  if (n < 2) return false;
  for (std::size_t d = 2; d <= n / d; ++d) {
    if (n % d == 0) return false;
  }
  return true;
}

}  // namespace

namespace std {

const nothrow_t nothrow{};

new_handler set_new_handler(new_handler handler) noexcept {
  const new_handler previous = installed_handler;
  installed_handler = handler;
  return previous;
}

new_handler get_new_handler() noexcept {
  return installed_handler;
}

}  // namespace std

// Asks the handler again after each failure, as a handler may free memory and return.
void* operator new(std::size_t size) {
  for (;;) {
    if (void* memory = try_allocate(size)) return memory;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) end_out_of_memory();
    handler();
  }
}

void* operator new[](std::size_t size) {
  return ::operator new(size);
}

// The nothrow forms answer null and leave the choice to their caller (std::stable_sort then
// sorts without its buffer).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return try_allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return try_allocate(size);
}

void operator delete(void* memory) noexcept {
  release(memory);
}
void operator delete[](void* memory) noexcept {
  release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  release(memory);
}

_LIBCPP_BEGIN_NAMESPACE_STD

// The headers declare these extern and leave their one instantiation to the library.
template class basic_string<char>;
template string operator+(const char*, const string&);

string to_string(int value) {
  return decimal(value);
}
string to_string(unsigned value) {
  return decimal(value);
}
string to_string(long value) {
  return decimal(value);
}
string to_string(unsigned long value) {
  return decimal(value);
}
string to_string(long long value) {
  return decimal(value);
}
string to_string(unsigned long long value) {
  return decimal(value);
}

chrono::steady_clock::time_point chrono::steady_clock::now() noexcept {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return time_point(chrono::seconds(now.tv_sec) + chrono::nanoseconds(now.tv_nsec));
}

// The bucket counts of the unordered containers: the least prime not below n.
size_t __next_prime(size_t n) {
  while (!is_prime(n)) ++n;
  return n;
}

// A broken precondition inside the headers' code: the program ends at once.
void __libcpp_verbose_abort(const char*, ...) {
  std::abort();
}

_LIBCPP_END_NAMESPACE_STD
