// The recording's reader: what it takes, and every kind of damaged or
// hostile file it refuses, each with its reason.
#include <gtest/gtest.h>

#include <string>

#include "recording/format.h"

namespace liguang::recording {
namespace {

// A sound header for a screen of 80 x 32. The cases below mostly add to it or cut it, so that a
// refusal comes from the one part they damage.
const std::string header = encode_header(Header{"v1.0.1", 80, 32});

// The defaults let a tag without fields be written alone, as in rec(Tag::no_skip). What number and
// second mean depends on the tag: for a roll they are the sides of the die and the number rolled.
Record rec(Tag tag, std::uint32_t number = 0, std::uint32_t second = 0, std::string bytes = {})
{
    return Record{tag, number, second, std::move(bytes)};
}

// Records follow each other without a separator, so the sizes of the parts add up to exact offsets
// in the file. The test of cut files relies on this.
std::string records(std::initializer_list<Record> list)
{
    std::string bytes;
    for (const Record& record : list) bytes += encode_record(record);
    return bytes;
}

// A play's records up to its first frame, on to its second, and its end.
const std::string to_first_frame = records({
    rec(Tag::clock, 0),
    rec(Tag::typed, 0, 0, "Q000 1\n"),
    rec(Tag::typed_end),
    rec(Tag::fetch, 0, 0, "v1.0.1\n"),
    rec(Tag::frame, 1500, 0xDEADBEEF),
});
const std::string to_second_frame = records({
    rec(Tag::key_down, 'W'),
    rec(Tag::key_up, 17),
    rec(Tag::no_skip),
    rec(Tag::roll, 6, 4),
    rec(Tag::save, 0),
    rec(Tag::save, 28 + 1),
    rec(Tag::box, 700),
    rec(Tag::page_refused),
    rec(Tag::frame, 20, 7),
});
// Must stay below its two parts: constants of one source file are initialised in the order they
// are written, and this one copies their bytes.
const std::string sound_play = to_first_frame + to_second_frame + encode_record(rec(Tag::end, 0, 7));

// Reads the records in the order they were encoded, up to the first frame. The value 0xDEADBEEF
// uses the top bit of 32, so a field narrowed or read as signed would not compare equal.
TEST(RecordingFormat, ASoundRecordingReadsBackRecordByRecord)
{
    const Recording recording = read_recording(header + sound_play);
    EXPECT_EQ(recording.header.game_version, "v1.0.1");
    EXPECT_EQ(recording.header.columns, 80u);
    EXPECT_EQ(recording.header.rows, 32u);
    EXPECT_EQ(recording.frames, 2);
    EXPECT_TRUE(recording.complete);

    RecordReader reader(recording.records);
    // The clock record is read and at once replaced by the typed one; further down typed_end is
    // passed over in the same way to reach the download.
    auto fetch = reader.next();
    fetch = reader.next();
    ASSERT_TRUE(fetch && fetch->tag == Tag::typed);
    EXPECT_EQ(fetch->bytes, "Q000 1\n") << "a piece as one read brought it";
    reader.next();
    fetch = reader.next();
    ASSERT_TRUE(fetch && fetch->tag == Tag::fetch);
    EXPECT_EQ(fetch->bytes, "v1.0.1\n");
    const auto frame = reader.next();
    ASSERT_TRUE(frame && frame->tag == Tag::frame);
    EXPECT_EQ(frame->number, 1500u);
    EXPECT_EQ(frame->second, 0xDEADBEEFu);
}

TEST(RecordingFormat, ARecordingCutAnywhereReadsUpToItsLastWholeRecord)
{
    const std::string file = header + sound_play;
    const std::size_t first_frame_end = header.size() + to_first_frame.size();
    const std::size_t second_frame_end = first_frame_end + to_second_frame.size();
    // Tries each length from the bare header to one byte short of the whole file, so the end
    // record is never whole and complete stays false. A frame counts only with its last byte: a
    // cut at first_frame_end - 1 gives 0 frames, at first_frame_end 1.
    for (std::size_t cut = header.size(); cut < file.size(); ++cut) {
        const Recording recording = read_recording(file.substr(0, cut));
        EXPECT_FALSE(recording.complete) << cut;
        EXPECT_EQ(recording.frames, cut >= second_frame_end ? 2 : cut >= first_frame_end ? 1 : 0) << cut;
    }
}

TEST(RecordingFormat, DamagedOrHostileFilesAreRefusedWithTheirReason)
{
    // The length fits one byte for the short version used here, and the last two bytes are the
    // screen, 80 and 32. For "v1\x1b[2J" the length 6 is right, so only the control byte in the
    // text can cause the refusal.
    auto with_version = [](std::string version) {
        std::string bytes(magic);
        bytes += static_cast<char>(version.size());
        return bytes + version + "\x50\x20";
    };
    struct Case {
        const char* what;
        std::string file;
        std::string reason;
    };
    // Numbers are stored 7 bits a byte, lowest first, and a byte of 0x80 or more means that
    // another follows. So FF 01 is 127 + 128 = 255, one past the last key code, 80 02 is 2 * 128 =
    // 256, one past the last exit status, and 81 08 is 1 + 8 * 128 = 1025. "D\x00" is given its
    // length because a plain literal would end at the null.
    const Case cases[] = {
        {"empty", "", "not a recording of this game"},
        {"another file", "userdata", "not a recording of this game"},
        {"a newer format", "LGREC\x02" + header.substr(magic.size()), "newer format"},
        {"a header cut short", header.substr(0, 9), "header is damaged or cut short"},
        {"a huge version length", std::string(magic) + "\xff\xff\xff\xff\x0f", "version is out of range"},
        {"an endless number", std::string(magic) + "\xff\xff\xff\xff\xff\xff", "header is damaged"},
        {"a version with control bytes", with_version("v1\x1b[2J"), "version is damaged"},
        {"a huge screen", std::string(magic) + "\x02v1\xff\x7f\x20", "screen width is out of range"},
        {"an unknown record", header + "Z", "unknown record at byte"},
        {"a key code of 0", header + std::string("D\x00", 2), "key code out of range"},
        {"a key code past 254", header + "D\xff\x01", "key code out of range"},
        {"a download longer than the game reads", header + "F\x81\x08", "download's length out of range"},
        {"a roll past its die", header + "R\x06\x07", "roll out of range"},
        {"a die of no sides", header + std::string("R\x00\x00", 3), "roll out of range"},
        {"a pause of days", header + "K\xff\xff\xff\xff\x0f\x00\x00\x00\x00", "pause out of range"},
        {"an exit status past 255", header + "X\x80\x02\x00\x00\x00\x00", "exit status out of range"},
        {"records after the end", header + records({rec(Tag::end, 0, 1), rec(Tag::no_skip)}),
         "records after the game's end"},
        {"a file of gigabytes", header + std::string(most_file_bytes, 'p'), "larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        // Reaching the failure line means the file was accepted; the loop still goes on to the
        // other cases. The reason is searched for as a part of the message, which may hold more,
        // such as the byte's position.
        try {
            read_recording(c.file);
            ADD_FAILURE() << c.what << ": taken";
        } catch (const RecordingError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.what << ": " << error.what();
            // The same reason in Chinese, for Chinese players.
            EXPECT_FALSE(error.why.chinese.empty()) << c.what;
            // Finding the English reason here would mean the Chinese text was merely a copy of it.
            EXPECT_EQ(error.why.chinese.find(c.reason), std::string::npos) << c.what << ": " << error.why.chinese;
        }
    }
}

TEST(RecordingFormat, ChinesePlayersAreToldWhyInChinese)
{
    // The position counts from the first byte after the header: in "D\x00" the bad key code is
    // byte 2, however long the header is.
    const std::pair<std::string, std::string> cases[] = {
        {"userdata", "不是本游戏的录像"},
        {header.substr(0, 9), "录像头已损坏或不完整"},
        {header + std::string("D\x00", 2), "键码超出范围(第 2 字节)"},
        {header + "K\xff\xff\xff\xff\x0f\x00\x00\x00\x00", "停顿超出范围"},
    };
    for (const auto& [file, chinese] : cases) {
        Refusal why;
        // Unlike read_recording, this call throws nothing for a refused file: its result is false
        // and the reason is in why, which is new for each case so that no earlier text can satisfy
        // the check.
        EXPECT_FALSE(parse_recording(file, why));
        EXPECT_NE(why.chinese.find(chinese), std::string::npos) << why.chinese;
    }
}

}  // namespace
}  // namespace liguang::recording
