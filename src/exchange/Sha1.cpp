/*
 * Computes SHA-1 digests incrementally, with the block transform chosen once per object: the
 * portable `PlainBlocks`, or on x86-64 processors that report the SHA extensions, `ShaBlocks`,
 * built on those instructions; both update the same five-word state. `Add` collects bytes in a
 * 64-byte buffer and hands whole blocks to the chosen transform. `Finish` pads the message, writes
 * the state big-endian as the digest and resets, so one object can hash many inputs in turn.
 */
#include "Sha1.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {
constexpr quint32 kInitial[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// Each 64-byte block is read as sixteen big-endian words and expanded to eighty, with each later
// word rotated from four earlier ones.
void PlainBlocks(quint32* state, const unsigned char* data, qsizetype blocks)
{
    for (; blocks > 0; --blocks, data += 64) {
        quint32 w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = qFromBigEndian<quint32>(data + 4 * i);
        for (int i = 16; i < 80; ++i)
            w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        quint32 a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        // The round function and constant change every twenty rounds; the five working words then
        // add back into the state.
        for (int i = 0; i < 80; ++i) {
            quint32 f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const quint32 t = std::rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = std::rotl(b, 30);
            b = a;
            a = t;
        }
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
}

#if defined(__x86_64__)
#define TOLVA_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))

// CPUID leaf 1 reports SSSE3 (ECX bit 9) and SSE4.1 (ECX bit 19); leaf 7 reports the SHA
// extensions (EBX bit 29). All three are needed because the transform also uses byte shuffles and
// lane extraction.
bool ProcessorHasSha()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = c & (1u << 9);
    const bool sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    const bool sha = b & (1u << 29);
    return ssse3 && sse41 && sha;
}

// One block in the SHA instructions' terms: each of the 20 groups does four rounds over four words
// of the schedule, which the instructions extend from the four groups before.
struct cShaRounds {
    __m128i abcd;
    __m128i e;             // the first group's E, then, after the block, the next block's
    __m128i before;        // abcd before the last group's rounds, from which the next E comes
    __m128i w[4];          // the schedule's last sixteen words, four a group

    template <int G> TOLVA_SHA_TARGET void Group(const unsigned char* data)
    {
        __m128i words;
        if constexpr (G < 4) {
            const __m128i bigEndian = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
            words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * G)), bigEndian);
        } else {
            words = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(w[G % 4], w[(G + 1) % 4]), w[(G + 2) % 4]),
                                       w[(G + 3) % 4]);
        }
        w[G % 4] = words;
        // Only the first group adds E to its words directly; each later group derives its E from
        // `before`, the abcd kept before the previous group's rounds.
        const __m128i withE = G == 0 ? _mm_add_epi32(e, words) : _mm_sha1nexte_epu32(before, words);
        before = abcd;
        // G / 5 selects the round function: groups 0 to 4 cover rounds 0 to 19, and group 19 gives
        // 3.
        abcd = _mm_sha1rnds4_epu32(abcd, withE, G / 5);
    }

    template <int... G> TOLVA_SHA_TARGET void Block(const unsigned char* data, std::integer_sequence<int, G...>)
    {
        const __m128i abcdStart = abcd;
        const __m128i eStart = e;
        (Group<G>(data), ...);
        // The last E, with the E the block started from added in, becomes the next block's E; abcd
        // likewise adds its starting value back.
        e = _mm_sha1nexte_epu32(before, eStart);
        abcd = _mm_add_epi32(abcd, abcdStart);
    }
};

TOLVA_SHA_TARGET void ShaBlocks(quint32* state, const unsigned char* data, qsizetype blocks)
{
    cShaRounds r;
    // The instructions keep a in the highest lane: the state's first four words in reverse.
    r.abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    // E sits in the highest lane, where the SHA instructions read it, and is read back from lane 3
    // at the end.
    r.e = _mm_set_epi32(int(state[4]), 0, 0, 0);
    for (; blocks > 0; --blocks, data += 64)
        r.Block(data, std::make_integer_sequence<int, 20>());
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(r.abcd, 0x1B));
    state[4] = quint32(_mm_extract_epi32(r.e, 3));
}
#endif
} // namespace

bool cSha1::HasInstructions()
{
#if defined(__x86_64__)
    // The CPUID probe runs once, on the first call; every later call reuses its answer.
    static const bool has = ProcessorHasSha();
    return has;
#else
    return false;
#endif
}

cSha1::cSha1(Engine engine) : blocks_(PlainBlocks)
{
#if defined(__x86_64__)
    if (engine == Engine::Best && HasInstructions())
        blocks_ = ShaBlocks;
#else
    Q_UNUSED(engine);
#endif
    // Reset must come after the engine is chosen, since the state and counters are not set before
    // this.
    Reset();
}

void cSha1::Reset()
{
    std::copy(std::begin(kInitial), std::end(kInitial), state_);
    buffered_ = 0;
    length_ = 0;
}

void cSha1::Add(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype size = bytes.size();
    length_ += quint64(size);
    // A partial block waits in the buffer. For example, with 60 bytes buffered and 10 added, 4
    // complete the block, which is hashed, and the other 6 stay buffered.
    if (buffered_ > 0) {
        const qsizetype take = std::min(size, qsizetype(sizeof buffer_) - buffered_);
        std::memcpy(buffer_ + buffered_, data, size_t(take));
        buffered_ += take;
        data += take;
        size -= take;
        if (buffered_ < qsizetype(sizeof buffer_))
            return;
        blocks_(state_, buffer_, 1);
        buffered_ = 0;
    }
    const qsizetype whole = size / 64;
    if (whole > 0)
        blocks_(state_, data, whole);
    std::memcpy(buffer_, data + whole * 64, size_t(size - whole * 64));
    buffered_ = size - whole * 64;
}

cSha1::Digest cSha1::Finish()
{
    // A one bit, zeros up to 8 bytes before the end of a block, and the length in bits.
    static constexpr unsigned char kPadding[64] = {0x80};
    unsigned char bits[8];
    // The bit length is taken before padding, because the two Adds below also raise `length_`.
    qToBigEndian<quint64>(length_ * 8, bits);
    // Pads to 56 bytes past a block boundary. With 10 bytes buffered this adds 1 + 45 bytes; with
    // 56 buffered it adds 64, which spills into a second block.
    Add(QByteArrayView(kPadding, 1 + (55 - buffered_ + 64) % 64));
    Add(QByteArrayView(bits, sizeof bits));
    Digest digest;
    for (int i = 0; i < 5; ++i)
        qToBigEndian<quint32>(state_[i], digest.data() + 4 * i);
    Reset();
    return digest;
}
