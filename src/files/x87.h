#pragma once

#include <cstdint>

#include "engine/types.h"

namespace ordax {

// The 10-byte x87 double-extended layout of files and shared memory: bytes 0 to 7
// the significand with its explicit integer bit, bytes 8 and 9 the exponent
// (bias 16383) with the sign in the top bit of byte 9. Built from the value with
// frexp/ldexp, never from the memory of a long double, whose padding is garbage
// on x86-64 and whose layout differs on other machines.
constexpr int kX87Size = 10;

// By reference: on x86-64 a long double passed by value is one more 10-byte store
// and load, which a full path file pays 252000 times.
void EncodeX87(const Extended& value, unsigned char* out);
Extended DecodeX87(const unsigned char* in);

// Little-endian fields of the binary formats.
void PutUint64Le(uint64_t v, unsigned char* out);
uint64_t GetUint64Le(const unsigned char* in);
void PutDoubleLe(double v, unsigned char* out);
double GetDoubleLe(const unsigned char* in);
void PutInt32Le(int32_t v, unsigned char* out);
int32_t GetInt32Le(const unsigned char* in);

}  // namespace ordax
