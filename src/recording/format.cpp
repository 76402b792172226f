/*
 * Turns headers and records into the bytes of a recording and reads them back, holding lengths and
 * values to their bounds on the way in. parse_recording takes the magic and the header itself,
 * copies what follows, and walks the copy with RecordReader to count frames and find the end. The
 * reader keeps two outcomes apart: bytes that break a rule set error() and the whole file is
 * refused, while bytes that merely run out set cut() and still give a recording. The encoders
 * check no bounds, so their callers must keep to them.
 */
#include "recording/format.h"

namespace liguang::recording {
namespace {

// A varint of at most five bytes holds 32 bits.
constexpr int most_varint_bytes = 5;

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 goes out as 0xAC
// 0x02, and 0 as a single zero byte.
void put_number(std::string& out, std::uint32_t value)
{
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// Four bytes whatever the value, lowest first: 0x12345678 goes out as 78 56 34 12.
// RecordReader::hash() relies on that fixed width.
void put_hash(std::string& out, std::uint32_t hash)
{
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((hash >> shift) & 0xFF);
}

// A new Tag must be listed here as well, or its records are refused as unknown; next() casts a
// byte to Tag only after this check.
bool is_known(char tag)
{
    for (char known : {'K', 'U', 'D', 'p', 'P', 'C', 'R', 'T', 'E', 'F', 'O', 'o', 'S', 'M', 'X', 'H'})
        if (tag == known) return true;
    return false;
}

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
    case Tag::typed:
    case Tag::fetch:
        put_number(out, static_cast<std::uint32_t>(record.bytes.size()));
        out += record.bytes;
        break;
    case Tag::no_skip:
    case Tag::skip:
    case Tag::typed_end:
    case Tag::page_opened:
    case Tag::page_refused:
    case Tag::shared: break;
    // Key codes, clock steps, message box times and save results carry one number. A new tag lands
    // here unless it gets its own case, and next() must read the same layout.
    default: put_number(out, record.number); break;
    }
    return out;
}

// Keeps the first reason and jumps to the end of the bytes, so every later next() gives nothing.
// The nullopt it returns fits any optional, so a caller can fail in one statement.
std::nullopt_t RecordReader::fail(const std::string& chinese, const std::string& english)
{
    const std::string at = std::to_string(at_);
    if (error_.empty()) error_ = {chinese + "(第 " + at + " 字节)", english + " at byte " + at};
    at_ = bytes_.size();
    return std::nullopt;
}

std::optional<std::uint32_t> RecordReader::number(std::uint32_t most, const char* chinese, const char* english)
{
    std::uint64_t value = 0;
    for (int i = 0; i < most_varint_bytes; ++i) {
        // Running out of bytes sets no error, which is how next() tells a cut record from a
        // damaged one.
        if (at_ >= bytes_.size()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(bytes_[at_++]);
        // Five bytes carry 35 bits, more than the result holds, so the value is built in 64 bits
        // and compared with the limit before it is narrowed.
        value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            if (value > most) return fail(std::string(chinese) + "超出范围", std::string(english) + " out of range");
            return static_cast<std::uint32_t>(value);
        }
    }
    return fail(std::string(chinese) + "过长", std::string(english) + " too long");
}

std::optional<std::uint32_t> RecordReader::hash()
{
    // at_ never passes the size, so the subtraction cannot wrap.
    if (bytes_.size() - at_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[at_++])) << (8 * i);
    return value;
}

std::optional<Record> RecordReader::next()
{
    if (at_ >= bytes_.size()) return std::nullopt;
    const char tag = bytes_[at_];
    if (!is_known(tag)) return fail("未知的记录", "unknown record");
    ++at_;
    Record record;
    record.tag = static_cast<Tag>(tag);
    // Both start out present, so a tag without numbers passes the check after the switch; a failed
    // read empties one of them.
    std::optional<std::uint32_t> first = 0;
    std::optional<std::uint32_t> second = 0;
    switch (record.tag) {
    case Tag::frame:
        first = number(most_ms, "停顿", "a pause");
        if (first) second = hash();
        break;
    case Tag::end:
        first = number(most_status, "退出状态", "an exit status");
        if (first) second = hash();
        break;
    case Tag::key_up:
    case Tag::key_down:
        first = number(254, "键码", "a key code");
        if (first && *first == 0) return fail("键码超出范围", "a key code out of range");
        break;
    case Tag::clock: first = number(most_ms, "时钟步进", "a clock step"); break;
    case Tag::box: first = number(most_ms, "消息框的时长", "a message box's time"); break;
    case Tag::save: first = number(most_errno + 1, "存档结果", "a save's result"); break;
    case Tag::roll:
        first = number(most_sides, "骰子的面数", "a die's sides");
        // The sides just read are the limit of the roll: with 6 sides, 7 is refused by number()
        // and 0 by the test below.
        if (first) second = number(*first, "掷出的点数", "a roll");
        if (first && (*first == 0 || (second && *second == 0)))
            return fail("掷出的点数超出范围", "a roll out of range");
        break;
    case Tag::typed:
    case Tag::fetch:
        first = record.tag == Tag::typed ? number(most_typed_bytes, "输入片段的长度", "a typed piece's length")
                                         : number(most_fetch_bytes, "下载内容的长度", "a download's length");
        // The end of typing has a tag of its own, so a typed piece holds at least one byte; a
        // download may be empty.
        if (first && record.tag == Tag::typed && *first == 0) return fail("空的输入片段", "an empty typed piece");
        // Emptied without an error, so a piece shorter than its length counts as cut.
        if (first && bytes_.size() - at_ < *first) first.reset();
        if (first) {
            record.bytes.assign(bytes_.substr(at_, *first));
            at_ += *first;
        }
        break;
    default: break;
    }
    if (!first || !second) {
        cut_ = error_.empty();
        at_ = bytes_.size();
        return std::nullopt;
    }
    // For a piece or a download the number read was its length, which bytes already tells, so
    // number stays 0 as the recorder made it.
    if (record.tag != Tag::fetch && record.tag != Tag::typed) record.number = *first;
    record.second = *second;
    return record;
}

std::optional<Recording> parse_recording(std::string_view file, Refusal& error)
{
    auto refuse = [&error](Refusal why) {
        error = std::move(why);
        return std::nullopt;
    };
    if (file.size() > most_file_bytes)
        return refuse({"大于 " + std::to_string(most_file_bytes >> 20) + " MiB:不是录像",
                       "larger than " + std::to_string(most_file_bytes >> 20) + " MiB: not a recording"});
    if (file.substr(0, magic.size()) != magic) {
        // The magic without its last byte, the format's version: a file that matches this far and
        // differs only there gets its own message.
        const std::string_view family = magic.substr(0, magic.size() - 1);
        if (file.size() >= magic.size() && file.substr(0, family.size()) == family)
            return refuse({"录像的格式比本游戏能读的新", "a recording in a newer format than this game reads"});
        return refuse({"不是本游戏的录像", "not a recording of this game"});
    }
    std::string_view rest = file.substr(magic.size());
    Refusal header_fault;
    const Refusal header_cut{"录像头已损坏或不完整", "its header is damaged or cut short"};
    // Reads a varint as RecordReader::number() does, but running out of bytes is a fault here,
    // since a header must be whole. A failure returns 0 with the reason in header_fault, so that
    // must be tested before the value is used.
    auto take = [&](std::uint32_t most, const char* chinese, const char* english) -> std::uint32_t {
        std::uint64_t value = 0;
        for (int i = 0; i < most_varint_bytes && !rest.empty(); ++i) {
            const auto byte = static_cast<unsigned char>(rest.front());
            rest.remove_prefix(1);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) {
                if (value <= most) return static_cast<std::uint32_t>(value);
                if (header_fault.empty())
                    header_fault = {std::string("录像头的") + chinese + "超出范围",
                                    std::string("its header's ") + english + " is out of range"};
                return 0;
            }
        }
        if (header_fault.empty()) header_fault = header_cut;
        return 0;
    };
    Recording recording;
    const std::uint32_t version_bytes = take(most_version_bytes, "版本", "version");
    if (!header_fault.empty()) return refuse(header_fault);
    if (rest.size() < version_bytes) return refuse(header_cut);
    recording.header.game_version.assign(rest.substr(0, version_bytes));
    rest.remove_prefix(version_bytes);
    // The version is shown in messages: printable ASCII only.
    for (char c : recording.header.game_version)
        if (c < 0x21 || c > 0x7E) return refuse({"录像头的版本已损坏", "its header's version is damaged"});
    // One test serves both reads, because take keeps the first fault it meets.
    recording.header.columns = take(most_screen_side, "屏幕宽度", "screen width");
    recording.header.rows = take(most_screen_side, "屏幕高度", "screen height");
    if (!header_fault.empty()) return refuse(header_fault);
    recording.records.assign(rest);

    const std::size_t records_start = file.size() - rest.size();
    // The reader only views these bytes, so records must not change while it walks them.
    RecordReader reader(recording.records);
    while (auto record = reader.next()) {
        // The page marks where it shared a play without knowing whether the
        // game had ended: a last mark after the game's end is left alone.
        const bool last_shared_mark = record->tag == Tag::shared && reader.offset() == recording.records.size();
        // After an end record, a shared mark as the very last byte passes, but a frame there is
        // refused.
        if (recording.complete && !last_shared_mark) {
            const std::string at = std::to_string(records_start + reader.offset());
            return refuse({"游戏结束后还有记录(第 " + at + " 字节)", "records after the game's end at byte " + at});
        }
        if (record->tag == Tag::frame) ++recording.frames;
        if (record->tag == Tag::end || record->tag == Tag::shared) recording.complete = true;
    }
    // A cut last record is not refused: the recording is returned with the records before it
    // counted.
    if (!reader.error().empty()) return refuse(reader.error());
    return recording;
}

Recording read_recording(std::string_view file)
{
    Refusal error;
    std::optional<Recording> recording = parse_recording(file, error);
    if (!recording) throw RecordingError(error);
    return std::move(*recording);
}

}  // namespace liguang::recording
