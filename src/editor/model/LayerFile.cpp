/*
 * Moves layer text between disk and memory and reports how that went. Reading loads the whole file
 * into one buffer and accepts it when a single length-prefixed string fills it exactly; otherwise
 * the text is rebuilt by recovery and the state is Damaged. LayerFileWrite fills a temporary file
 * beside the target in begin() and renames it in finish(), with the descriptor and the temporary
 * path as the state that links the two calls.
 */
#include "LayerFile.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LengthPrefixedText.h"
#include "platform/core/AtomicFile.h"

namespace hh::editor {

std::filesystem::path layerFilePath(const std::filesystem::path& folder, std::string_view name) {
    return folder / (std::string(name) + ".txt");
}

namespace {

// The whole file into `bytes`, growing them only where the file is larger than their room.
template <class Bytes>
bool readWhole(int fd, Bytes& bytes) {
    struct stat st {};
    // Checked on the open descriptor as well, since the path may have come to name something else
    // after readInto() looked at it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // One byte more than the size says, so that the end is seen without another round; a file
    // that grew meanwhile is read to its end.
    bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t done = 0;
    for (;;) {
        // The size is at least one, so doubling makes room. A 100-byte file gets 101 bytes: once
        // 100 are read, the next read asks for one more and its 0 marks the end.
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return true;
}

template <class Bytes>
LayerFileState readInto(const std::filesystem::path& file, Bytes& bytes, std::string_view& text) {
    text = {};
    bytes.clear();
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    // Tested before ec, because a missing file can set ec too and would then be reported as
    // Unreadable.
    if (status.type() == std::filesystem::file_type::not_found) return LayerFileState::Missing;
    if (ec || !std::filesystem::is_regular_file(status)) return LayerFileState::Unreadable;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return LayerFileState::Unreadable;
    const bool read = readWhole(fd, bytes);
    ::close(fd);
    if (!read) {
        bytes.clear();
        return LayerFileState::Unreadable;
    }
    const std::string_view all(bytes.data(), bytes.size());
    const auto found = findLengthPrefixed(all);
    // Leftover bytes count as damage: a prefix claiming 5 in a nine-byte file ends the text at
    // byte 6, three short of the end.
    if (found && found->data() + found->size() == all.data() + all.size()) {
        text = *found;
        return LayerFileState::Read;
    }
    // Recovery returns its own string because `all` still views `bytes`; the buffer may be
    // overwritten only afterwards. The text can be empty here and the state is still Damaged.
    const std::string recovered = recoverLengthPrefixed(all);
    bytes.assign(recovered.begin(), recovered.end());
    text = std::string_view(bytes.data(), bytes.size());
    return LayerFileState::Damaged;
}

}  // namespace

LayerFileState readLayerFileInto(const std::filesystem::path& file, LayerBytes& bytes,
                                 std::string_view& text) {
    return readInto(file, bytes, text);
}

// The prefix length is the distance from the start of `bytes` to `found`. An empty view may hold a
// null pointer, as after a failed read, so the distance is not taken for it.
LayerFileState readLayerFile(const std::filesystem::path& file, std::string& text) {
    std::string bytes;
    std::string_view found;
    const LayerFileState state = readInto(file, bytes, found);
    // The text ends where the bytes end; only the prefix goes.
    if (found.empty())
        bytes.clear();
    else
        bytes.erase(0, static_cast<size_t>(found.data() - bytes.data()));
    text = std::move(bytes);
    return state;
}

std::filesystem::path damagedCopyPath(const std::filesystem::path& file) {
    std::filesystem::path copy = file;
    copy += ".bak";
    return copy;
}

// The bytes are copied raw, without decoding, so a malformed prefix and trailing bytes survive in
// the copy.
bool keepDamagedCopy(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    return writeFileAtomically(damagedCopyPath(file), bytes);
}

bool writeLayerFile(const std::filesystem::path& file, std::string_view text) {
    return writeFileAtomically(file, encodeLengthPrefixed(text));
}

LayerFileWrite::~LayerFileWrite() {
    discard();
}

// Drops an unfinished earlier write first. `bytes` go out as given, so unlike with
// writeLayerFile() the caller supplies the length prefix. A failure to create the folder shows up
// when the open fails.
bool LayerFileWrite::begin(const std::filesystem::path& file, std::string_view bytes) {
    discard();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    fd_ = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // What stands in the temporary file's place and could not be opened is not ours to remove.
    if (fd_ < 0) return false;
    file_ = file;
    temp_ = std::move(temp);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes also ends the loop instead of repeating forever; the shortfall is
        // caught below.
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (done != bytes.size()) {
        discard();
        return false;
    }
    // Only starts the writing out; finish() waits for it. Where this is not supported, the fsync
    // there does all of it.
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

// The order matters: the data is synced before the rename, so the target name is not given to
// contents still waiting to be written. The close runs even when the sync failed, so the
// descriptor is not leaked.
bool LayerFileWrite::finish() {
    if (fd_ < 0) return false;
    bool ok = ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (ok) ok = std::rename(temp_.c_str(), file_.c_str()) == 0;
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
    // Leaves the destructor's discard() nothing to remove.
    temp_.clear();
    return ok;
}

void LayerFileWrite::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) {
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
        temp_.clear();
    }
}

std::string_view describe(LayerFileState state) {
    switch (state) {
        case LayerFileState::Read:
            return "read";
        case LayerFileState::Missing:
            return "missing";
        case LayerFileState::Damaged:
            return "damaged";
        case LayerFileState::Unreadable:
            return "unreadable";
    }
    return "unknown";
}

}  // namespace hh::editor
