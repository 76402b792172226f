#include "recording/recording_console.h"

#include <algorithm>
#include <cerrno>

#include "recording/recorded_errno.h"

namespace liguang::recording {
namespace {

std::uint32_t bounded_ms(std::int64_t ms)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, 0, most_ms));
}

}  // namespace

RecordingConsole::RecordingConsole(platform::Console& inner, RecordSink sink, const std::string& game_version)
    : ForwardingConsole(inner), sink_(std::move(sink))
{
    keep(encode_header(Header{game_version, platform::GameScreen::columns, platform::GameScreen::least_rows}));
    // The console may end the play itself, in the middle of a call (at the
    // end of the player's input): the recording ends there, not cut short.
    inner.before_end = [this](int status) { put_end(status); };
}

RecordingConsole::~RecordingConsole() { inner().before_end = nullptr; }

void RecordingConsole::put_end(int status)
{
    if (ended_) return;
    ended_ = true;
    put(Tag::end, static_cast<std::uint32_t>(std::clamp(status, 0, static_cast<int>(most_status))), grid_.hash());
}

// A record that cannot be kept ends the recording, told once; the play goes
// on, and what was kept before stays a readable recording.
void RecordingConsole::keep(const std::string& bytes)
{
    if (!keeping_ || sink_(bytes)) return;
    keeping_ = false;
    inner().message_box(platform::utf8_to_gbk("录像"),
                        platform::utf8_to_gbk("录像文件写不进去了:之后的游戏不再录下,已录下的部分仍可观看。"));
}

void RecordingConsole::put(Tag tag, std::uint32_t number, std::uint32_t second, std::string bytes)
{
    keep(encode_record(Record{tag, number, second, std::move(bytes)}));
}

void RecordingConsole::write(std::string_view gbk)
{
    grid_.write(gbk);
    inner().write(gbk);
}

void RecordingConsole::set_attr(std::uint16_t attr)
{
    grid_.set_attr(attr);
    inner().set_attr(attr);
}

void RecordingConsole::clear()
{
    grid_.clear();
    inner().clear();
}

void RecordingConsole::wait_key()
{
    const std::uint32_t hash = grid_.hash();
    const std::int64_t start = inner().now_ms();
    inner().wait_key();
    put(Tag::frame, bounded_ms(inner().now_ms() - start), hash);
}

bool RecordingConsole::key_down(int vk)
{
    const bool down = inner().key_down(vk);
    put(down ? Tag::key_down : Tag::key_up, static_cast<std::uint32_t>(std::clamp(vk, 1, 254)));
    return down;
}

bool RecordingConsole::poll_skip()
{
    const bool skip = inner().poll_skip();
    put(skip ? Tag::skip : Tag::no_skip);
    return skip;
}

std::int64_t RecordingConsole::now_ms()
{
    const std::int64_t now = inner().now_ms();
    // Only the clock's steps matter to the game; the first read is where
    // the replay's clock starts.
    put(Tag::clock, clock_read_ ? bounded_ms(now - last_clock_) : 0);
    clock_read_ = true;
    last_clock_ = now;
    return now;
}

void RecordingConsole::message_box(std::string_view caption, std::string_view text)
{
    const std::int64_t start = inner().now_ms();
    inner().message_box(caption, text);
    put(Tag::box, bounded_ms(inner().now_ms() - start));
}

static_assert(most_typed_bytes >= platform::typed_read_limit, "a recording keeps every piece a read brings");

// Each piece the player typed is kept as the read brought it; what of it
// the game leaves for its next answer stays with this console.
std::string RecordingConsole::read_line()
{
    std::string piece = inner().read_line();
    put(piece.empty() ? Tag::typed_end : Tag::typed, 0, 0, piece);
    return piece;
}

std::string RecordingConsole::fetch(const std::string& url)
{
    std::string got = inner().fetch(url);
    got.resize(std::min(got.size(), most_fetch_bytes));
    put(Tag::fetch, 0, 0, got);
    return got;
}

bool RecordingConsole::open_url(const std::string& url)
{
    const bool opened = inner().open_url(url);
    put(opened ? Tag::page_opened : Tag::page_refused);
    return opened;
}

int RecordingConsole::roll(int sides)
{
    const int number = inner().roll(sides);
    put(Tag::roll, static_cast<std::uint32_t>(sides), static_cast<std::uint32_t>(number));
    return number;
}

bool RecordingConsole::save_file(const std::string& path, std::string_view bytes)
{
    errno = 0;
    const bool saved = inner().save_file(path, bytes);
    const int error = errno;
    const int kept = std::clamp(recorded_errno(error), 0, static_cast<int>(most_errno));
    put(Tag::save, saved ? 0 : static_cast<std::uint32_t>(kept) + 1);
    errno = error;
    return saved;
}

void RecordingConsole::end(int status)
{
    put_end(status);
    inner().end(status);
}

}  // namespace liguang::recording
