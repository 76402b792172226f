#include "recording/format.h"

namespace liguang::recording {
namespace {

// A varint of at most five bytes holds 32 bits.
constexpr int most_varint_bytes = 5;

void put_number(std::string& out, std::uint32_t value)
{
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

void put_hash(std::string& out, std::uint32_t hash)
{
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((hash >> shift) & 0xFF);
}

bool is_known(char tag)
{
    for (char known : {'K', 'U', 'D', 'p', 'P', 'C', 'R', 'T', 'E', 'F', 'O', 'o', 'S', 'M', 'X'})
        if (tag == known) return true;
    return false;
}

std::string at_byte(std::size_t offset) { return " at byte " + std::to_string(offset); }

}  // namespace

std::string encode_header(const Header& header)
{
    std::string out(magic);
    put_number(out, static_cast<std::uint32_t>(header.game_version.size()));
    out += header.game_version;
    put_number(out, header.columns);
    put_number(out, header.rows);
    return out;
}

std::string encode_record(const Record& record)
{
    std::string out(1, static_cast<char>(record.tag));
    switch (record.tag) {
    case Tag::frame:
    case Tag::end:
        put_number(out, record.number);
        put_hash(out, record.second);
        break;
    case Tag::roll:
        put_number(out, record.number);
        put_number(out, record.second);
        break;
    case Tag::typed: out += record.bytes.substr(0, 1); break;
    case Tag::fetch:
        put_number(out, static_cast<std::uint32_t>(record.bytes.size()));
        out += record.bytes;
        break;
    case Tag::no_skip:
    case Tag::skip:
    case Tag::typed_end:
    case Tag::page_opened:
    case Tag::page_refused: break;
    default: put_number(out, record.number); break;
    }
    return out;
}

std::optional<std::uint32_t> RecordReader::number(std::uint32_t most, const char* what)
{
    std::uint64_t value = 0;
    for (int i = 0; i < most_varint_bytes; ++i) {
        if (at_ >= bytes_.size()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(bytes_[at_++]);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            if (value > most) throw RecordingError(std::string(what) + " out of range" + at_byte(at_));
            return static_cast<std::uint32_t>(value);
        }
    }
    throw RecordingError(std::string(what) + " too long" + at_byte(at_));
}

std::optional<std::uint32_t> RecordReader::hash()
{
    if (bytes_.size() - at_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_++])) << (8 * i);
    return value;
}

std::optional<Record> RecordReader::next()
{
    if (at_ >= bytes_.size()) return std::nullopt;
    const std::size_t start = at_;
    const char tag = bytes_[at_++];
    if (!is_known(tag)) throw RecordingError("unknown record" + at_byte(start));
    Record record;
    record.tag = static_cast<Tag>(tag);
    std::optional<std::uint32_t> first = 0;
    std::optional<std::uint32_t> second = 0;
    switch (record.tag) {
    case Tag::frame:
        first = number(most_ms, "a pause");
        if (first) second = hash();
        break;
    case Tag::end:
        first = number(most_status, "an exit status");
        if (first) second = hash();
        break;
    case Tag::key_up:
    case Tag::key_down:
        first = number(254, "a key code");
        if (first && *first == 0) throw RecordingError("a key code out of range" + at_byte(at_));
        break;
    case Tag::clock: first = number(most_ms, "a clock step"); break;
    case Tag::box: first = number(most_ms, "a message box's time"); break;
    case Tag::save: first = number(most_errno + 1, "a save's result"); break;
    case Tag::roll:
        first = number(most_sides, "a die's sides");
        if (first) second = number(*first, "a roll");
        if (first && (*first == 0 || (second && *second == 0)))
            throw RecordingError("a roll out of range" + at_byte(at_));
        break;
    case Tag::typed:
        if (at_ >= bytes_.size()) first.reset();
        else record.bytes.assign(1, bytes_[at_++]);
        break;
    case Tag::fetch:
        first = number(most_fetch_bytes, "a download's length");
        if (first && bytes_.size() - at_ < *first) first.reset();
        if (first) {
            record.bytes.assign(bytes_.substr(at_, *first));
            at_ += *first;
        }
        break;
    default: break;
    }
    if (!first || !second) {
        cut_ = true;
        at_ = bytes_.size();
        return std::nullopt;
    }
    if (record.tag != Tag::fetch) record.number = *first;
    record.second = *second;
    return record;
}

Recording read_recording(std::string_view file)
{
    if (file.size() > most_file_bytes)
        throw RecordingError("larger than " + std::to_string(most_file_bytes >> 20) + " MiB: not a recording");
    if (file.substr(0, magic.size()) != magic) {
        const std::string_view family = magic.substr(0, magic.size() - 1);
        if (file.size() >= magic.size() && file.substr(0, family.size()) == family)
            throw RecordingError("a recording in a newer format than this game reads");
        throw RecordingError("not a recording of this game");
    }
    Recording recording;
    std::string_view rest = file.substr(magic.size());
    auto take = [&](std::uint32_t most, const char* what) {
        std::uint64_t value = 0;
        for (int i = 0; i < most_varint_bytes && !rest.empty(); ++i) {
            const auto byte = static_cast<unsigned char>(rest.front());
            rest.remove_prefix(1);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) {
                if (value > most) throw RecordingError(std::string("its header's ") + what + " is out of range");
                return static_cast<std::uint32_t>(value);
            }
        }
        throw RecordingError("its header is damaged or cut short");
    };
    const std::uint32_t version_bytes = take(most_version_bytes, "version");
    if (rest.size() < version_bytes) throw RecordingError("its header is damaged or cut short");
    recording.header.game_version.assign(rest.substr(0, version_bytes));
    // The version is shown in messages: printable ASCII only.
    for (char c : recording.header.game_version)
        if (c < 0x21 || c > 0x7E) throw RecordingError("its header's version is damaged");
    rest.remove_prefix(version_bytes);
    recording.header.columns = take(most_screen_side, "screen width");
    recording.header.rows = take(most_screen_side, "screen height");
    recording.records.assign(rest);

    RecordReader reader(recording.records);
    while (auto record = reader.next()) {
        if (recording.complete) throw RecordingError("records after the game's end" + at_byte(file.size() - rest.size() + reader.offset()));
        if (record->tag == Tag::frame) ++recording.frames;
        if (record->tag == Tag::end) recording.complete = true;
    }
    return recording;
}

}  // namespace liguang::recording
