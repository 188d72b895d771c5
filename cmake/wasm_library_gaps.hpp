#pragma once
// What the C++ library of Debian's em++ (libc++ 13) lacks of C++20 that the
// program uses: std::bit_cast and the named comparison functions. Included
// ahead of every source of the WebAssembly build, and only there; a library
// that has them leaves this empty.

#include <bit>
#include <compare>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif
constexpr bool is_eq(partial_ordering order) noexcept { return order == 0; }
constexpr bool is_neq(partial_ordering order) noexcept { return order != 0; }
constexpr bool is_lt(partial_ordering order) noexcept { return order < 0; }
constexpr bool is_lteq(partial_ordering order) noexcept { return order <= 0; }
constexpr bool is_gt(partial_ordering order) noexcept { return order > 0; }
constexpr bool is_gteq(partial_ordering order) noexcept { return order >= 0; }
}  // namespace std
#endif
