// Plays recorded on the scripted console and played back: every frame the
// same, the game's waits at the chosen speed, nothing written and nothing
// asked of the network, and a recording that no longer fits refused at
// the frame where it stops fitting.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_test.h"
#include "level_play.h"
#include "levels/levels.h"
#include "progress/state.h"
#include "progress/web_host.h"
#include "recorded_play.h"
#include "recording/format.h"
#include "recording/recording_console.h"
#include "text/services.h"

namespace liguang::testing {
namespace {

using recording::ReplayStopped;

// Level 1 on normal: to the door, kicked back, and through it.
const Keys level1_win = keys("S*3 D*5 S D*2 S*2 A*3 S A*4 S A*4 Enter");
// Level 7 on normal with the gun: a shot at the boss with no bullet.
const Keys level7_loss = keys(
    "S S S D D D S D D D D S D S S D S D S D D S D S D S S D D D D W D S D S D S S D S S D D D D S S "
    "S S S S S D D D Ctrl+W Enter");

// One play to record and replay. level counts from 1, progress goes into cs[1] before the first
// key, and keys must be just enough: a test checks that none is left over when the play ends.
struct Play {
    const char* name;
    int level;
    int progress;
    Keys keys;
    // The last frame's first row, as the player sees it.
    std::string ending;
};

// Tests pick these by position, plays[0] as the win and plays[1] as the loss, so a new play
// belongs at the end.
const Play plays[] = {
    {"a level-1 win on normal", 1, 0, level1_win, "恭喜解锁第二关:千万别手欠!"},
    {"a level-7 loss on normal", 7, 6, level7_loss, "规则突然变了一个颜色,你被boss一巴掌轰飞了出去"},
};

// Both record() and replay() go through start(), so a difference between the two runs comes from
// the replay and not from the state it began in.
class RecordingTest : public GameTest {
protected:
    // The state the play starts from, the same for the recording and for
    // every replay.
    void start(const Play& play)
    {
        reset_state();
        cs[1] = play.progress;
        difficulty = 2;
        hide_story = 1;
        shop[0] = 1;
        // A save left by the recorded play would hide whether the replay wrote one. With it
        // removed here, a userdata.txt found after a replay was written by that replay.
        std::filesystem::remove(dir / "userdata.txt");
    }

    Game level(const Play& play) const
    {
        // The number is captured by value, so the returned function does not depend on the Play it
        // came from. levels counts from 0: level 7 is levels[6].
        return [number = play.level](platform::Console& console) { levels[number - 1].play(console); };
    }

    std::string record(const Play& play, const std::string& version = program_version)
    {
        start(play);
        con.restart_record();
        con.press(play.keys);
        return record_play(con, level(play), version);
    }

    Replayed replay(const Play& play, const std::string& bytes, int speed_quarters = recording::normal_quarters)
    {
        start(play);
        return replay_play(bytes, level(play), speed_quarters);
    }
};

// An ASSERT in a helper leaves only the helper, so a caller carries on after a difference in
// length. Here it keeps the loop from indexing past the shorter list. Frames are named from 1 in
// the failure text, as the replay's own messages do.
void expect_same_frames(const std::vector<Screen>& recorded, const std::vector<Screen>& replayed)
{
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_TRUE(same_screen(recorded[i], replayed[i])) << "frame " << i + 1 << ":\n"
                                                           << recorded[i].joined() << "\n---\n"
                                                           << replayed[i].joined();
}

TEST_F(RecordingTest, AReplayShowsEveryFrameOfThePlayAndWritesNothing)
{
    for (const Play& play : plays) {
        SCOPED_TRACE(play.name);
        const std::string bytes = record(play);
        const std::vector<Screen> recorded = con.frames;
        ASSERT_TRUE(con.pending.empty()) << "the play took every key";
        ASSERT_NE(recorded.back().row_of(play.ending), -1) << recorded.back().joined();
        // Taken before replay(), whose start() sets cs[1] back to the play's starting progress:
        // the replay has to arrive at the same values by playing.
        const int progress = cs[1];
        const int coins = coin;
        const std::string saved = file("userdata.txt");

        const Replayed replayed = replay(play, bytes);
        // The message is read only when the expectation fails, which is when stopped holds a
        // value; on success nothing is dereferenced.
        EXPECT_FALSE(replayed.stopped) << replayed.stopped->message;
        expect_same_frames(recorded, replayed.frames);
        EXPECT_EQ(replayed.display.sleeps, con.sleeps);
        EXPECT_EQ(cs[1], progress);
        EXPECT_EQ(coin, coins);
        EXPECT_FALSE(has_file("userdata.txt")) << "the save answers from the recording (" << saved << ")";
    }
}

TEST_F(RecordingTest, ASaveThatFailedFailsAgainInTheReplay)
{
    const Play& win = plays[0];
    start(win);
    // The folder has to come after start(), which removes whatever has this name. That is also why
    // the test calls record_play itself: record() would run start() again and clear the obstacle.
    std::filesystem::create_directory(dir / "userdata.txt");
    con.press(win.keys);
    const std::string bytes = record_play(con, level(win));
    const std::string failure = "存档失败:userdata.txt写不进去(有一个同名的文件夹)";
    ASSERT_NE(con.frames.back().row_of(failure), -1) << con.frames.back().joined();
    // With the folder gone a real save could succeed, so the failure line in the replay's last
    // frame can only come from the recording.
    std::filesystem::remove(dir / "userdata.txt");

    const Replayed replayed = replay(win, bytes);
    EXPECT_FALSE(replayed.stopped);
    ASSERT_FALSE(replayed.frames.empty());
    EXPECT_NE(replayed.frames.back().row_of(failure), -1) << replayed.frames.back().joined();
    EXPECT_FALSE(has_file("userdata.txt"));
}

TEST_F(RecordingTest, AtSixteenTimesTheGamesWaitsShrinkAndThePlayIsTheSame)
{
    const Play& loss = plays[1];
    const std::string bytes = record(loss);
    // Without recorded waits the comparison below would hold for two empty lists and prove
    // nothing.
    ASSERT_FALSE(con.sleeps.empty());
    // Each wait is divided in whole milliseconds and one that comes to 0 is dropped: 1000 ms
    // becomes 62, while 15 ms leaves no entry. The lists must therefore match in length as well as
    // in value.
    std::vector<int> shrunk;
    for (int ms : con.sleeps)
        if (ms / 16 > 0) shrunk.push_back(ms / 16);

    const Replayed replayed = replay(loss, bytes, recording::fastest_quarters);
    EXPECT_FALSE(replayed.stopped);
    EXPECT_EQ(replayed.display.sleeps, shrunk);
    expect_same_frames(con.frames, replayed.frames);
}

TEST_F(RecordingTest, TheWholeGameReplaysWithoutTheNetworkUpToWhereTheKeysRanOut)
{
    // Signed in with a code, the version host asked; then the keys run out
    // at the home screen, as a play ended by Ctrl+C leaves its recording.
    const std::string code = code_for(30, 2);
    con.type(code + "\n1\n");
    con.server[web_url("/qmz/data.txt")] = "2\n";
    con.press({"Enter", "2", "Esc"});
    const std::string bytes = record_play(con, whole_game);
    const std::vector<Screen> recorded = con.frames;
    ASSERT_GE(recorded.size(), 2u);
    // The recorded play did ask the host once, so the empty fetched list after the replay shows
    // that the answer came from the recording.
    ASSERT_EQ(con.fetched.size(), 1u);

    // This play starts from the reset state alone, without start(), so the replay needs the same
    // reset before it runs.
    reset_state();
    const Replayed replayed = replay_play(bytes, whole_game);
    ASSERT_TRUE(replayed.stopped);
    EXPECT_EQ(replayed.stopped->why, ReplayStopped::cut_short);
    // The number of the last answered frame: with 5 frames recorded, the fifth got no key and the
    // replay stops at 4.
    EXPECT_EQ(replayed.stopped->frame, static_cast<int>(recorded.size()) - 1);
    EXPECT_NE(replayed.stopped->message.find("第" + std::to_string(recorded.size() - 1) + "帧"), std::string::npos)
        << replayed.stopped->message;
    // The screen where the keys ran out was never answered: it is not in
    // the recording.
    expect_same_frames(std::vector<Screen>(recorded.begin(), recorded.end() - 1), replayed.frames);
    EXPECT_TRUE(replayed.display.fetched.empty());
    EXPECT_TRUE(replayed.display.opened.empty());
}

TEST_F(RecordingTest, ARecordingThatCannotBeWrittenSaysSoOnceAndThePlayGoesOn)
{
    // The disk fills after 300 bytes.
    const Play& win = plays[0];
    start(win);
    con.press(win.keys);
    // Declared outside the block because the recorder's writer refers to it, and read only after
    // the recorder has been destroyed.
    std::string kept;
    {
        recording::RecordingConsole recorder(
            con,
            [&kept](std::string_view record) {
                // What is offered is kept whole or refused whole: with 290 bytes held, 20 more
                // would make 310 and are turned away, leaving no partial piece at the end.
                if (kept.size() + record.size() > 300) return false;
                kept += record;
                return true;
            },
            program_version);
        run([&] { levels[0].play(recorder); });
    }
    ASSERT_EQ(con.boxes.size(), 1u);
    EXPECT_EQ(con.boxes[0].caption, "录像");
    EXPECT_EQ(con.boxes[0].text, "录像文件写不进去了:之后的游戏不再录下,已录下的部分仍可观看。");
    EXPECT_TRUE(con.pending.empty()) << "the play went on to its end";
    EXPECT_NE(con.frames.back().row_of(win.ending), -1);
    // The bytes kept before the refusal must still read as a recording, with at least one frame
    // but not marked complete.
    const recording::Recording read = recording::read_recording(kept);
    EXPECT_GT(read.frames, 0);
    EXPECT_FALSE(read.complete);
}

// The records of a recording, each changed as the test says, written again.
std::string rewritten(const std::string& bytes, const std::function<void(int frame, recording::Record&)>& change)
{
    const recording::Recording read = recording::read_recording(bytes);
    std::string out = recording::encode_header(read.header);
    recording::RecordReader reader(read.records);
    int frame = 0;
    while (auto record = reader.next()) {
        // Counted before change is called, so a frame's own record and those after it, up to the
        // next frame, carry its number. Records ahead of the first frame carry 0.
        if (record->tag == recording::Tag::frame) ++frame;
        change(frame, *record);
        out += recording::encode_record(*record);
    }
    return out;
}

TEST_F(RecordingTest, ARecordingOfAnotherVersionPlaysToItsEndWhileItsFramesMatch)
{
    const Play& loss = plays[1];
    // Only the version differs here. That alone must not stop a replay; the last case of the next
    // test shows it being named once a frame differs as well.
    const std::string bytes = record(loss, "v0.9.0");
    const std::vector<Screen> recorded = con.frames;
    start(loss);
    const Replayed replayed = replay_play(bytes, level(loss));
    EXPECT_FALSE(replayed.stopped) << replayed.stopped->message;
    expect_same_frames(recorded, replayed.frames);
}

TEST_F(RecordingTest, ARecordingThatNoLongerFitsIsRefusedAtItsFrame)
{
    const Play& loss = plays[1];
    const std::string bytes = record(loss);
    const int frames = static_cast<int>(con.frames.size());
    const recording::Recording read = recording::read_recording(bytes);
    // Cut in the middle of frame 20's record; shared from the page just
    // after it, while the play went on.
    std::string cut = bytes;
    std::string shared;
    {
        recording::RecordReader reader(read.records);
        // The header's length, found as what is left of the file without its records. The reader's
        // offsets count from the first record, so this is added to turn them into positions in the
        // file.
        const std::size_t records_start = bytes.size() - read.records.size();
        int frame = 0;
        // The count rises only on frame records, so the loop ends with the reader just past the
        // record of frame 20.
        while (auto record = reader.next())
            if (record->tag == recording::Tag::frame && ++frame == 20) break;
        // Two bytes short of that record's end: frame 20 is no longer whole, and the replay is
        // expected to stop at 19. The shared copy keeps the record and adds one tag byte, so it
        // stops at 20.
        cut.resize(records_start + reader.offset() - 2);
        shared = bytes.substr(0, records_start + reader.offset()) + static_cast<char>(recording::Tag::shared);
    }
    const std::string tampered_frame = rewritten(bytes, [](int frame, recording::Record& record) {
        // The tag is checked too because the records that follow frame 12 carry the same number.
        // One flipped bit is enough for a mismatch at that frame.
        if (frame == 12 && record.tag == recording::Tag::frame) record.second ^= 1;
    });
    struct Case {
        const char* what;
        std::string file;
        // The version the replay runs as, not the one written in the recording.
        std::string version;
        ReplayStopped::Why why;
        int frame;
        std::string reason;
        // A case that names no status expects 1. Only the shared recording expects 0, since it
        // ends where it was meant to.
        int status = 1;
    };
    // clang-format off
    const Case cases[] = {
        {"cut short", cut, program_version, ReplayStopped::cut_short, 19, "还没有结束就断了"},
        {"shared from the page", shared, program_version, ReplayStopped::shared, 20, "录像在这里分享,游戏当时还在进行", 0},
        {"a frame tampered with", tampered_frame, program_version, ReplayStopped::mismatch, 12, "屏幕不同"},
        {"a key answer tampered with", rewritten(bytes, [](int frame, recording::Record& record) {
             // The answers given after frame 5 are altered, so the mismatch is expected one frame
             // later, at 6.
             if (frame == 5 && record.tag == recording::Tag::key_down) record.tag = recording::Tag::key_up;
         }),
         program_version, ReplayStopped::mismatch, 6, "不再相符"},
        {"another version where its frame differs", tampered_frame, "v0.9.0", ReplayStopped::mismatch, 12,
         "屏幕不同(录像由 liguang " + program_version + " 录制,这是 v0.9.0)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(loss);
        const Replayed replayed = replay_play(c.file, level(loss), recording::normal_quarters, c.version);
        ASSERT_TRUE(replayed.stopped);
        EXPECT_EQ(replayed.stopped->why, c.why);
        EXPECT_EQ(replayed.stopped->frame, c.frame);
        EXPECT_EQ(recording::exit_status(*replayed.stopped), c.status);
        const std::string named = "第" + std::to_string(c.frame) + "帧(共";
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the frame, such as 第12帧(共.
        EXPECT_EQ(replayed.stopped->message.rfind(named, 0), 0u) << replayed.stopped->message;
        EXPECT_NE(replayed.stopped->message.find(c.reason), std::string::npos) << replayed.stopped->message;
        EXPECT_LE(static_cast<int>(replayed.frames.size()), c.frame) << "nothing shown past the frame";
        // Keeps the cases meaningful: if the recorded play ever became shorter than the frames
        // named above, they would no longer stop it midway.
        EXPECT_LT(c.frame, frames);
    }
}

}  // namespace
}  // namespace liguang::testing
