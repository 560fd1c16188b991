/*
 * Hashes text through Qt and then zeroes the upper halves of the vector registers, which is
 * compiled in just for x86-64 under GCC or Clang and does nothing elsewhere.
 */
#include "text/TextHash.h"

#include <QHashFunctions>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define WAYQUILL_X86_VECTOR_STATE 1
#endif

namespace wq {

namespace {

#ifdef WAYQUILL_X86_VECTOR_STATE
__attribute__((target("avx"))) void zeroUpperHalves()
{
    _mm256_zeroupper();
}

bool processorHasAvx()
{
    static const bool hasAvx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return hasAvx;
}
#endif

} // namespace

void clearVectorUpperHalves()
{
#ifdef WAYQUILL_X86_VECTOR_STATE
    // The zeroing is itself an AVX instruction, which would fault on a processor without AVX.
    if (processorHasAvx())
        zeroUpperHalves();
#endif
}

std::size_t hashText(QStringView text, std::size_t seed)
{
    const std::size_t hash = qHash(text, seed);
    clearVectorUpperHalves();
    return hash;
}

} // namespace wq
