#pragma once
// The compiler's 128-bit unsigned integer, under one name: products of two
// 64-bit words, and sixteen characters held in a register.

namespace quadrelo {

__extension__ typedef unsigned __int128 Uint128;

}  // namespace quadrelo
