// A recording of one play: the game's version, the size of the screen it
// draws on, and then every answer the console gave the game, in order, with
// a hash of the screen at every wait for a key (a frame).
//
// The file is a header and a list of records, written one after another as
// the play goes on, so whatever a crash leaves is a readable start of it.
// Numbers are unsigned LEB128 varints. Nothing in a file is trusted: the
// reader checks every length and value against the bounds below.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace liguang::recording {

// "LGREC" and the format's own version.
constexpr std::string_view magic = "LGREC\x01";

constexpr std::size_t most_file_bytes = 16u << 20;
constexpr std::size_t most_version_bytes = 32;
constexpr std::size_t most_fetch_bytes = 1024;
constexpr std::size_t most_typed_bytes = 4096;
constexpr std::uint32_t most_screen_side = 1000;
constexpr std::uint32_t most_sides = 1000000;
constexpr std::uint32_t most_errno = 4095;
constexpr std::uint32_t most_status = 255;
// A day, for a pause or a step of the clock.
constexpr std::uint32_t most_ms = 86400000;

// The kinds of record, by the byte that starts each one.
enum class Tag : char {
    frame = 'K',         // a wait for a key: its length (ms) and the screen's hash
    key_up = 'U',        // key_down(vk) was false: vk
    key_down = 'D',      // key_down(vk) was true: vk
    no_skip = 'p',       // poll_skip() was false
    skip = 'P',          // poll_skip() was true
    clock = 'C',         // now_ms(): how far it moved since the last read
    roll = 'R',          // roll(sides): sides, the number
    typed = 'T',         // a piece of what the player typed, as one read brought it
    typed_end = 'E',     // the typed input ended
    fetch = 'F',         // fetch(url): what came
    page_opened = 'O',   // open_url(url) was true
    page_refused = 'o',  // open_url(url) was false
    save = 'S',          // save_file: 0 written, else its errno + 1
    box = 'M',           // a message box: how long it stayed (ms)
    end = 'X',           // end(status): the status and the screen's hash
    shared = 'H',        // the page shared the play here, while it was still going
};

struct Header {
    std::string game_version;  // "v1.0.1"
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
};

struct Record {
    Tag tag = Tag::end;
    // The record's numbers: vk, ms, sides, errno + 1, status; the second is
    // the roll's number or the screen's hash.
    std::uint32_t number = 0;
    std::uint32_t second = 0;
    std::string bytes;  // a typed piece, what a fetch brought
};

// Why a file is not a sound recording, in one line, in both of the
// program's languages.
struct Refusal {
    std::string chinese;
    std::string english;

    bool empty() const { return english.empty(); }
    const std::string& in(bool english_words) const { return english_words ? english : chinese; }
};

// A file that is not a sound recording; what() is the English words.
struct RecordingError : std::runtime_error {
    explicit RecordingError(Refusal refusal) : std::runtime_error(refusal.english), why(std::move(refusal)) {}
    Refusal why;
};

std::string encode_header(const Header& header);
std::string encode_record(const Record& record);

// Walks the records after the header. A record that no game writes ends the
// walk with error() telling why; a record that stops half way at the end of
// the bytes ends it too, as when the play was cut short.
class RecordReader {
public:
    explicit RecordReader(std::string_view records) : bytes_(records) {}
    std::optional<Record> next();
    // The records stopped in the middle of one.
    bool cut() const { return cut_; }
    const Refusal& error() const { return error_; }
    std::size_t offset() const { return at_; }

private:
    // `what`: the number's name in Chinese, then in English.
    std::optional<std::uint32_t> number(std::uint32_t most, const char* chinese, const char* english);
    std::optional<std::uint32_t> hash();
    std::nullopt_t fail(const std::string& chinese, const std::string& english);

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool cut_ = false;
    Refusal error_;
};

// A whole recording, checked from end to end.
struct Recording {
    Header header;
    std::string records;
    int frames = 0;
    // It ends with the game's own end, or where the page shared it; else it
    // was cut short.
    bool complete = false;
};

// The recording in the bytes; none, with why in error, when they are not a
// recording of this game or are damaged.
std::optional<Recording> parse_recording(std::string_view file, Refusal& error);
// The same, throwing RecordingError.
Recording read_recording(std::string_view file);

}  // namespace liguang::recording
