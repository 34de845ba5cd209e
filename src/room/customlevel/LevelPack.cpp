/*
 * Carries a custom level's two files in a room's properties and reads them back. packLevel() joins
 * the files into one frame, compresses it and cuts the result into numbered chunks; unpackLevel()
 * reverses these steps and checks sizes at each stage, since the properties may hold anything.
 * Both sides share the key names and limits, so a change to the format must be made in both.
 * fingerprint() identifies a level by the same chunks without unpacking them.
 */
#include "LevelPack.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>

#include "editor/model/LengthPrefixedText.h"

namespace hh::customlevel {

namespace {

// Inside the compressed stream: the first file's byte count (four bytes, least significant
// first), the first file, then the second file.
constexpr size_t kFrameBytes = 4;
// The largest frame two files of permitted size can make; inflating stops beyond it.
constexpr size_t kMaxUnpackedBytes = kFrameBytes + 2 * kMaxFileBytes;

std::string frame(const LayerFiles& files) {
    std::string out;
    const auto n = static_cast<uint32_t>(files[0].size());
    // A first file of 300 bytes (0x012C) is written as 2C 01 00 00. The second file needs no
    // count, being whatever remains.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
    out += files[0];
    out += files[1];
    return out;
}

bool compress(const std::string& in, std::string& out) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    out.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return false;
    // compressBound() gave the worst case; compress2() has put the real length into size.
    out.resize(size);
    return true;
}

// Inflates all of `in` into at most `limit` bytes: TooLarge past the limit, Damaged for a stream
// that is broken, cut short or followed by more bytes.
Refusal inflateBounded(const std::string& in, size_t limit, std::string& out) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return Refusal::Damaged;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    out.clear();
    char block[1 << 15];
    int status = Z_OK;
    Refusal refusal = Refusal::None;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(block);
        z.avail_out = sizeof block;
        status = inflate(&z, Z_NO_FLUSH);
        const size_t produced = sizeof block - z.avail_out;
        // Tested before appending, so out never grows past the limit, however far a small input
        // would expand. At most one block of 32768 bytes is produced beyond it.
        if (out.size() + produced > limit) {
            refusal = Refusal::TooLarge;
            break;
        }
        out.append(block, produced);
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // the input ended mid-stream
    }
    // Success needs both the end of the stream and no input left over, which catches cut streams
    // as well as trailing bytes.
    if (refusal == Refusal::None && (status != Z_STREAM_END || z.avail_in != 0))
        refusal = Refusal::Damaged;
    // Reached from each way out of the loop, so zlib's state is released on refusal too.
    inflateEnd(&z);
    return refusal;
}

}  // namespace

std::string_view noticeFor(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "";
        case Refusal::Missing:
            return "这个房间没有带来自定义关卡";
        case Refusal::TooLarge:
            return "自定义关卡太大，房间带不了";
        case Refusal::Damaged:
            return "自定义关卡已损坏，不能进入";
        case Refusal::NoStart:
            return "自定义关卡没有起点";
        case Refusal::BadName:
            return "自定义关卡的名字不能用";
    }
    return "";
}

std::string chunkKey(int index) {
    return kChunkKeyPrefix + std::to_string(index);
}

bool isPlainName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes || !editor::isValidUtf8(name)) return false;
    // The bytes are read as unsigned because the parts of a multi-byte UTF-8 character are 0x80 or
    // more; as signed values they would be negative and taken for control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

Refusal packLevel(std::string_view name, const LayerFiles& files, net::PropertyMap& properties) {
    if (!isPlainName(name)) return Refusal::BadName;
    // Each file has its own limit before compression, and the packed whole has another below;
    // unpackLevel() refuses files over the first.
    if (files[0].size() > kMaxFileBytes || files[1].size() > kMaxFileBytes)
        return Refusal::TooLarge;
    std::string packed;
    if (!compress(frame(files), packed)) return Refusal::Damaged;
    if (packed.size() > kMaxPackedBytes) return Refusal::TooLarge;
    properties[kNameKey] = net::Value(std::string(name));
    // Chunks are numbered from 1, and the last may be shorter: two and a half chunks of data fill
    // keys 1, 2 and 3.
    for (size_t at = 0, index = 1; at < packed.size(); at += kChunkBytes, ++index)
        properties[chunkKey(static_cast<int>(index))] =
            net::Value(net::Bytes{packed.substr(at, kChunkBytes)});
    return Refusal::None;
}

Refusal unpackLevel(const net::PropertyMap& properties, LayerFiles& files) {
    files = {};
    auto name = properties.find(kNameKey);
    std::string packed;
    for (int index = 1; index <= kMaxChunks; ++index) {
        auto it = properties.find(chunkKey(index));
        // The first missing number ends the level, so chunks must be numbered without gaps.
        if (it == properties.end()) break;
        const net::Bytes* chunk = it->second.bytes();
        if (!chunk) return Refusal::Damaged;
        if (chunk->data.size() > kChunkBytes) return Refusal::TooLarge;
        packed += chunk->data;
    }
    if (packed.empty()) return Refusal::Missing;
    // One chunk past the maximum means the level is larger than this reader takes; without this
    // test it would be cut off and reported as damaged.
    if (properties.count(chunkKey(kMaxChunks + 1))) return Refusal::TooLarge;
    // Looked at after the chunks, so a room with no level at all is Missing and not BadName.
    if (name == properties.end() || !name->second.string() || !isPlainName(*name->second.string()))
        return Refusal::BadName;
    std::string framed;
    if (Refusal r = inflateBounded(packed, kMaxUnpackedBytes, framed); r != Refusal::None) return r;
    if (framed.size() < kFrameBytes) return Refusal::Damaged;
    size_t first = 0;
    for (int i = 0; i < 4; ++i)
        first |= static_cast<size_t>(static_cast<unsigned char>(framed[i])) << (8 * i);
    // The size test above keeps this subtraction from wrapping, and this test does the same for
    // the next one. In a frame of 20 bytes with a first count of 10, the second file has 20 - 4 -
    // 10 = 6 bytes.
    if (first > framed.size() - kFrameBytes) return Refusal::Damaged;
    const size_t second = framed.size() - kFrameBytes - first;
    if (first > kMaxFileBytes || second > kMaxFileBytes) return Refusal::TooLarge;
    files[0] = framed.substr(kFrameBytes, first);
    files[1] = framed.substr(kFrameBytes + first);
    return Refusal::None;
}

// The name is not part of the hash, so the same packed level under another name keeps its
// fingerprint.
std::string fingerprint(const net::PropertyMap& properties) {
    // FNV-1a over the packed chunks: stable from one run of the game to the next.
    uint64_t hash = 1469598103934665603ull;
    for (int index = 1; index <= kMaxChunks; ++index) {
        auto it = properties.find(chunkKey(index));
        const net::Bytes* chunk = it == properties.end() ? nullptr : it->second.bytes();
        if (!chunk) break;
        for (unsigned char c : chunk->data) hash = (hash ^ c) * 1099511628211ull;
    }
    // Sixteen hex digits, padded with zeros, and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace hh::customlevel
