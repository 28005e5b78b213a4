#include "common/inflate.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vimbrel {

namespace {

// Bits of the input, least significant first. Past the end it gives
// zeros and remembers that it ran over, which fails the stream.
struct Bits {
    std::span<const std::uint8_t> in;
    std::size_t at = 0;        // next byte to load
    std::uint64_t buffer = 0;  // loaded bits, the next one lowest
    int count = 0;             // how many are loaded
    std::size_t padding = 0;   // zero bytes loaded past the end

    void fill() {
        if (in.size() - at >= 8) {
            // Eight bytes at once: as many as fit are counted, and the bits
            // of the rest, beyond `count`, are those the next fill puts
            // there again.
            std::uint64_t word = 0;
            for (int i = 0; i < 8; ++i) word |= std::uint64_t{in[at + i]} << (8 * i);
            buffer |= word << count;
            at += static_cast<std::size_t>((63 - count) >> 3);
            count |= 56;
            return;
        }
        while (count <= 56) {
            std::uint64_t byte = 0;
            if (at < in.size())
                byte = in[at++];
            else
                ++padding;
            buffer |= byte << count;
            count += 8;
        }
    }
    std::uint32_t peek(int n) {
        if (count < n) fill();
        return static_cast<std::uint32_t>(buffer & ((std::uint64_t{1} << n) - 1));
    }
    void drop(int n) {
        buffer >>= n;
        count -= n;
    }
    std::uint32_t take(int n) {
        const std::uint32_t v = peek(n);
        drop(n);
        return v;
    }
    // Whether more bits were used than the input holds.
    bool overrun() const { return padding * 8 > static_cast<std::size_t>(count); }
    void to_byte() { drop(count % 8); }
};

constexpr int max_bits = 15;
// Codes of up to this many bits are found with one look-up; longer ones
// (rare) are walked bit by bit.
constexpr int fast_bits = 9;

// A canonical Huffman code: how many codes of each length, the symbols in
// code order, and a table of the short codes (symbol << 4 | length; 0 for
// none).
struct Huffman {
    std::array<std::uint16_t, max_bits + 1> count{};
    std::array<std::uint16_t, 288> symbol{};
    std::array<std::uint16_t, 1 << fast_bits> fast{};
};

std::uint32_t reversed(std::uint32_t code, int length) {
    std::uint32_t r = 0;
    for (int i = 0; i < length; ++i) r |= ((code >> i) & 1) << (length - 1 - i);
    return r;
}

// Builds the code of `lengths`; false when the lengths over-fill it. An
// incomplete code is allowed (a single distance code is common); a symbol
// without a code then fails when it is met.
bool build(Huffman& h, const std::uint8_t* lengths, int n) {
    h.count.fill(0);
    h.fast.fill(0);
    for (int i = 0; i < n; ++i) ++h.count[lengths[i]];
    h.count[0] = 0;
    int left = 1;
    for (int len = 1; len <= max_bits; ++len) {
        left = 2 * left - h.count[len];
        if (left < 0) return false;
    }
    std::array<std::uint16_t, max_bits + 2> offset{};
    for (int len = 1; len <= max_bits; ++len) offset[len + 1] = offset[len] + h.count[len];
    std::array<std::uint16_t, max_bits + 2> next = offset;
    for (int i = 0; i < n; ++i)
        if (lengths[i]) h.symbol[next[lengths[i]]++] = static_cast<std::uint16_t>(i);
    // The short codes, each entered at every index its unused high bits
    // allow (the stream gives codes most significant bit first).
    std::uint32_t code = 0;
    std::size_t k = 0;
    for (int len = 1; len <= fast_bits; ++len) {
        for (int i = 0; i < h.count[len]; ++i, ++code, ++k) {
            const std::uint32_t r = reversed(code, len);
            for (std::uint32_t fill = r; fill < (1u << fast_bits); fill += 1u << len)
                h.fast[fill] = static_cast<std::uint16_t>(h.symbol[k] << 4 | len);
        }
        code <<= 1;
    }
    return true;
}

// The next symbol of code `h`, or -1 for a code that does not exist.
int decode(Bits& b, const Huffman& h) {
    const std::uint32_t look = b.peek(max_bits);
    const std::uint16_t e = h.fast[look & ((1u << fast_bits) - 1)];
    if (e) {
        b.drop(e & 15);
        return e >> 4;
    }
    // Walk the longer codes: `first` is the first code of each length,
    // `index` the place of its symbol.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= max_bits; ++len) {
        code |= static_cast<int>((look >> (len - 1)) & 1);
        const int n = h.count[len];
        if (code - first < n) {
            b.drop(len);
            return h.symbol[static_cast<std::size_t>(index + code - first)];
        }
        index += n;
        first = (first + n) << 1;
        code <<= 1;
    }
    return -1;
}

constexpr std::uint16_t length_base[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t length_extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t distance_base[] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t distance_extra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct Output {
    std::span<std::uint8_t> out;
    std::size_t at = 0;
};

// The symbols of one compressed block up to its end.
bool codes(Bits& b, Output& o, const Huffman& lengths, const Huffman& distances) {
    for (;;) {
        const int s = decode(b, lengths);
        if (s < 0 || b.overrun()) return false;
        if (s < 256) {
            if (o.at == o.out.size()) return false;
            o.out[o.at++] = static_cast<std::uint8_t>(s);
            continue;
        }
        if (s == 256) return true;
        if (s > 285) return false;
        const std::size_t len = length_base[s - 257] + b.take(length_extra[s - 257]);
        const int d = decode(b, distances);
        if (d < 0 || d > 29 || b.overrun()) return false;
        const std::size_t dist = distance_base[d] + b.take(distance_extra[d]);
        if (dist > o.at || o.out.size() - o.at < len) return false;
        std::uint8_t* to = o.out.data() + o.at;
        const std::uint8_t* from = to - dist;
        if (dist >= len) {
            std::memcpy(to, from, len);
        } else if (dist == 1) {
            std::memset(to, *from, len);
        } else {
            // The copy overlaps what it writes: it repeats the last `dist`
            // bytes. Each piece copies the whole repeat written so far (a
            // multiple of `dist` long), which ends where the piece begins.
            for (std::size_t done = 0; done < len;) {
                const std::size_t piece = std::min(dist + done, len - done);
                std::memcpy(to + done, from, piece);
                done += piece;
            }
        }
        o.at += len;
    }
}

bool fixed_codes(Huffman& lengths, Huffman& distances) {
    std::uint8_t l[288];
    for (int i = 0; i < 288; ++i) l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    std::uint8_t d[30];
    for (auto& v : d) v = 5;
    return build(lengths, l, 288) && build(distances, d, 30);
}

bool dynamic_codes(Bits& b, Huffman& lengths, Huffman& distances) {
    const int nlen = static_cast<int>(b.take(5)) + 257;
    const int ndist = static_cast<int>(b.take(5)) + 1;
    const int ncode = static_cast<int>(b.take(4)) + 4;
    if (nlen > 286 || ndist > 30) return false;
    static constexpr std::uint8_t order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::uint8_t code_lengths[19] = {};
    for (int i = 0; i < ncode; ++i) code_lengths[order[i]] = static_cast<std::uint8_t>(b.take(3));
    Huffman code;
    if (!build(code, code_lengths, 19)) return false;
    std::uint8_t l[286 + 30] = {};
    for (int i = 0; i < nlen + ndist;) {
        const int s = decode(b, code);
        if (s < 0 || b.overrun()) return false;
        if (s < 16) {
            l[i++] = static_cast<std::uint8_t>(s);
            continue;
        }
        std::uint8_t value = 0;
        int repeat = 0;
        if (s == 16) {
            if (i == 0) return false;
            value = l[i - 1];
            repeat = 3 + static_cast<int>(b.take(2));
        } else if (s == 17) {
            repeat = 3 + static_cast<int>(b.take(3));
        } else {
            repeat = 11 + static_cast<int>(b.take(7));
        }
        if (i + repeat > nlen + ndist) return false;
        while (repeat--) l[i++] = value;
    }
    if (l[256] == 0) return false;  // a block must be able to end
    return build(lengths, l, nlen) && build(distances, l + nlen, ndist);
}

bool stored(Bits& b, Output& o) {
    b.to_byte();
    const std::uint32_t len = b.take(16), inverse = b.take(16);
    if (b.overrun() || (len ^ 0xFFFF) != inverse) return false;
    if (o.out.size() - o.at < len) return false;
    for (std::uint32_t i = 0; i < len; ++i) {
        o.out[o.at++] = static_cast<std::uint8_t>(b.take(8));
        if (b.overrun()) return false;
    }
    return true;
}

std::uint32_t adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1, b = 0;
    // 5552 bytes are the most that cannot overflow the sums between two
    // reductions.
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t end = std::min(data.size(), at + 5552);
        // A block of 32 bytes at a time, in 32 lanes (which the compiler
        // keeps in vector registers): the byte at lane j of block k adds
        // itself to b 32 times for each later block (lane_b) and 32 - j
        // times within its own (lane_a).
        constexpr std::size_t lanes = 32;
        std::uint32_t lane_a[lanes] = {}, lane_b[lanes] = {};
        const std::size_t blocks = (end - at) / lanes;
        for (std::size_t k = 0; k < blocks; ++k, at += lanes) {
            for (std::size_t j = 0; j < lanes; ++j) lane_b[j] += lane_a[j];
            for (std::size_t j = 0; j < lanes; ++j) lane_a[j] += data[at + j];
        }
        std::uint64_t sum_a = a, sum_b = b + std::uint64_t{lanes} * blocks * a;
        for (std::size_t j = 0; j < lanes; ++j) {
            sum_a += lane_a[j];
            sum_b += lanes * std::uint64_t{lane_b[j]} + (lanes - j) * std::uint64_t{lane_a[j]};
        }
        a = static_cast<std::uint32_t>(sum_a % 65521);
        b = static_cast<std::uint32_t>(sum_b % 65521);
        for (; at < end; ++at) {
            a += data[at];
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return b << 16 | a;
}

}  // namespace

bool inflate_zlib(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) {
    if (in.size() < 2) return false;
    const unsigned cmf = in[0], flg = in[1];
    // Deflate with a window of at most 32 KB, a valid header check, and no
    // preset dictionary.
    if ((cmf & 15) != 8 || (cmf >> 4) > 7 || (cmf << 8 | flg) % 31 != 0 || (flg & 0x20))
        return false;
    Bits b{in.subspan(2)};
    Output o{out};
    Huffman lengths, distances;
    for (bool last = false; !last;) {
        last = b.take(1) != 0;
        const std::uint32_t type = b.take(2);
        bool ok = false;
        if (type == 0)
            ok = stored(b, o);
        else if (type == 1)
            ok = fixed_codes(lengths, distances) && codes(b, o, lengths, distances);
        else if (type == 2)
            ok = dynamic_codes(b, lengths, distances) && codes(b, o, lengths, distances);
        if (!ok || b.overrun()) return false;
    }
    if (o.at != out.size()) return false;
    // The check sum of the data, behind the last block on a byte boundary:
    // the platform draws nothing of a stream whose sum is wrong (measured).
    b.to_byte();
    std::uint32_t expected = 0;
    for (int i = 0; i < 4; ++i) expected = expected << 8 | b.take(8);
    return !b.overrun() && expected == adler32(out);
}

}  // namespace vimbrel
