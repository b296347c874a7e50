/*
 * Blends rows of ARGB pixels, four at a time with SSE2 and one at a time for the rest, or for the
 * whole row where SSE2 is absent. Both paths use the same integer rounding, so a pixel's result
 * does not depend on where in the row it falls; a change to one has to be made in the other and in
 * blend(). Loads and stores are unaligned, so a row may start at any pixel.
 */
#include "platform/render/soft_blend.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define BRIMWELL_SSE2 1
#endif

namespace brimwell::soft {
namespace {

inline std::uint32_t blend_one(std::uint32_t dst, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    // Packs the straight colour as pack() does, with 255 in the alpha's place, so that the alpha
    // product is 255 * a and the result a + dst_alpha * (1 - a).
    return blend(dst, {(s & 0x00ff00ffu) * a, (((s >> 8) & 0xffu) | 0x00ff0000u) * a, 255 - a});
}

#ifdef BRIMWELL_SSE2
// Half of blend4: two pixels widened to 16 bits a channel.
inline __m128i blend2(__m128i d, __m128i s, __m128i a) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The two weights add up to 255, so the sum is at most 65025 and the low 16 bits of each
    // product are enough. For s = 200, a = 128, d = 100 it is 25600 + 12700 = 38300, which ends as
    // 150.
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, keep));
    t = _mm_add_epi16(t, _mm_set1_epi16(128));
    // The shifts must be logical, since sums above 32767 would count as negative in signed lanes.
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// blend_one() of four pixels: each channel (s * a + d * (255 - a)) / 255, rounded, the
// source's alpha channel counting as 255 so that the alpha becomes a + d * (1 - a).
inline __m128i blend4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = _mm_srli_epi32(s, 24);
    // Puts the alpha in both 16-bit halves of its pixel; unpacking a with itself below then fills
    // all four channel lanes.
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i full = _mm_or_si128(s, _mm_set1_epi32(static_cast<int>(0xff000000u)));
    const __m128i lo =
        blend2(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(full, zero), _mm_unpacklo_epi32(a, a));
    const __m128i hi =
        blend2(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(full, zero), _mm_unpackhi_epi32(a, a));
    return _mm_packus_epi16(lo, hi);
}
#endif

}  // namespace

void blend_row(std::uint32_t* dst, const std::uint32_t* src, int n) {
    int i = 0;
#ifdef BRIMWELL_SSE2
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        auto* d = reinterpret_cast<__m128i*>(dst + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Four opaque pixels replace the target's, four transparent ones leave it, exactly as
        // blending them would: most of a backdrop or a card is one or the other.
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha));
        // The mask has one bit per byte, so 0xffff means that all four pixels passed; a mixed
        // group goes through blend4().
        if (opaque == 0xffff) {
            _mm_storeu_si128(d, s);
            continue;
        }
        const int clear =
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), _mm_setzero_si128()));
        if (clear == 0xffff) continue;
        _mm_storeu_si128(d, blend4(_mm_loadu_si128(d), s));
    }
#endif
    // With SSE2 at most three pixels are left here.
    for (; i < n; ++i)
        dst[i] = blend_one(dst[i], src[i]);
}

void blend_premultiplied_row(std::uint32_t* dst, const std::uint32_t* src, int n) {
    int i = 0;
#ifdef BRIMWELL_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    const auto keep_of = [&](__m128i s16) {
        // Each pixel's alpha in all four of its lanes, and 255 minus it.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
        return _mm_sub_epi16(full, a);
    };
    for (; i + 4 <= n; i += 4) {
        auto* d = reinterpret_cast<__m128i*>(dst + i);
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i a = _mm_and_si128(s, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xffff) {
            _mm_storeu_si128(d, s);
            continue;
        }
        // A premultiplied pixel of alpha 0 has zero channels too, so adding it would change
        // nothing.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        const __m128i dv = _mm_loadu_si128(d);
        const __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        __m128i lo =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), keep_of(slo)), half);
        __m128i hi =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), keep_of(shi)), half);
        // Only the target's share is scaled and rounded; the source is added as it is. Source red
        // 50 at alpha 64 over 200: 200 * 191 / 255 rounds to 150, and the sum is 200. It stays
        // within 255 as long as no source channel exceeds its alpha.
        lo = _mm_add_epi16(slo, _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8));
        hi = _mm_add_epi16(shi, _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8));
        _mm_storeu_si128(d, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        dst[i] = blend_premultiplied(dst[i], src[i]);
}

void blend_row(std::uint32_t* dst, std::uint32_t color, int n) {
    int i = 0;
#ifdef BRIMWELL_SSE2
    // As blend4() with the colour's share, s * a + 128, worked out once.
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_set1_epi16(static_cast<short>(color >> 24));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The alpha channel counts as 255 here, as in blend4(), while the real alpha is kept in a.
    const __m128i full = _mm_set1_epi32(static_cast<int>(color | 0xff000000u));
    // All four pixels get the same colour, so the two in the low half serve for both lo and hi.
    // The rounding 128 is already in it and must not be added again in the loop.
    const __m128i share =
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(full, zero), a), _mm_set1_epi16(128));
    // Opaque and transparent colours need no branch: keep = 0 yields the colour itself, and keep =
    // 255 with a share of 128 gives the target back exactly.
    for (; i + 4 <= n; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(dst + i);
        const __m128i d = _mm_loadu_si128(p);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep), share);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep), share);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        dst[i] = blend_one(dst[i], color);
}

}  // namespace brimwell::soft
