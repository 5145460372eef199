// Base64 text encoding of raw bytes.
#include "platform/io/Base64.h"

#include <array>
#include <cstdint>

namespace platform::base64 {
namespace {

// Converts bytes to Base64 text and back. Encode reads three bytes as one 24-bit number and writes
// it as four 6-bit digits, filling a short last group with '='. Decode strips whitespace, checks
// the length, counts the padding and passes each group of four to DecodeQuad, giving up at the
// first group that fails. The decoding table is derived from ALPHABET at compile time, so both
// directions share one definition.
constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t NOT_BASE64 = -1;

constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(NOT_BASE64);
    for (std::size_t i = 0; i < ALPHABET.size(); ++i) {
        // The cast keeps the index in 0..255 where char is signed.
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> DECODE_TABLE = MakeDecodeTable();

bool IsSkippedSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/// The text without the whitespace that hand edits and line-wrapping tools add.
std::string Compact(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!IsSkippedSpace(c)) out.push_back(c);
    }
    return out;
}

/// Decodes one group of four characters; `padding` of them at the end are '='.
bool DecodeQuad(std::string_view quad, int padding, std::string& out) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4 - padding; ++i) {
        // '=' has no table entry, so padding anywhere but the counted end is refused here.
        const std::int8_t value = DECODE_TABLE[static_cast<unsigned char>(quad[i])];
        if (value == NOT_BASE64) return false;
        // The first digit fills the top six of 24 bits. "TWFu" has digits 19, 22, 5 and 46, which
        // make 0x4D616E, the bytes of "Man".
        bits |= static_cast<std::uint32_t>(value) << (18 - 6 * i);
    }
    // Canonical text leaves the bits below the last whole byte at zero; anything else is a
    // different spelling of the same bytes and is refused.
    if (padding == 2 && (bits & 0xFFFFu) != 0) return false;
    // "TWE=" leaves a low byte of 0 and passes; "TWF=" leaves 0x40 and is refused.
    if (padding == 1 && (bits & 0xFFu) != 0) return false;
    out.push_back(static_cast<char>((bits >> 16) & 0xFFu));
    if (padding < 2) out.push_back(static_cast<char>((bits >> 8) & 0xFFu));
    if (padding < 1) out.push_back(static_cast<char>(bits & 0xFFu));
    return true;
}

// Counts at most two, so in "====" the other two reach DecodeQuad as digits and fail there.
int TrailingPadding(std::string_view compact) {
    int padding = 0;
    while (padding < 2 && padding < static_cast<int>(compact.size()) &&
           compact[compact.size() - 1 - padding] == '=') {
        ++padding;
    }
    return padding;
}

}  // namespace

std::string Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t bits = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                                   static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 2]));
        out.push_back(ALPHABET[(bits >> 18) & 0x3Fu]);
        out.push_back(ALPHABET[(bits >> 12) & 0x3Fu]);
        out.push_back(ALPHABET[(bits >> 6) & 0x3Fu]);
        out.push_back(ALPHABET[bits & 0x3Fu]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0) return out;
    // The absent bytes stay zero, which is what DecodeQuad demands of the spare bits. A lone "M"
    // (0x4D) gives digits 19 and 16, so "TQ==".
    std::uint32_t bits = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out.push_back(ALPHABET[(bits >> 18) & 0x3Fu]);
    out.push_back(ALPHABET[(bits >> 12) & 0x3Fu]);
    out.push_back(rest == 2 ? ALPHABET[(bits >> 6) & 0x3Fu] : '=');
    out.push_back('=');
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    const std::string compact = Compact(text);
    // Empty or all-whitespace text passes this test, skips the loop and decodes to an empty
    // string, not to none.
    if (compact.size() % 4 != 0) return std::nullopt;
    const int padding = TrailingPadding(compact);
    std::string out;
    out.reserve(compact.size() / 4 * 3);
    const std::string_view all = compact;
    for (std::size_t at = 0; at < all.size(); at += 4) {
        const bool last = at + 4 == all.size();
        if (!DecodeQuad(all.substr(at, 4), last ? padding : 0, out)) return std::nullopt;
    }
    return out;
}

}  // namespace platform::base64
