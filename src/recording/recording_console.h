// A console that records: it passes every call to the console it wraps and
// writes down every answer that console gives the game, with a hash of the
// screen at every wait for a key. Each record goes out as soon as it is
// made, so a play that ends any way at all leaves a readable recording.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forwarding_console.h"
#include "platform/game_screen.h"
#include "recording/format.h"

namespace liguang::recording {

// Takes the bytes of each record as it is made; false when they could not
// be kept (a full disk).
using RecordSink = std::function<bool(std::string_view bytes)>;

class RecordingConsole : public platform::ForwardingConsole {
public:
    RecordingConsole(platform::Console& inner, RecordSink sink, const std::string& game_version);
    ~RecordingConsole() override;
    RecordingConsole(const RecordingConsole&) = delete;
    RecordingConsole& operator=(const RecordingConsole&) = delete;

    void write(std::string_view gbk) override;
    void set_attr(std::uint16_t attr) override;
    void clear() override;
    void wait_key() override;
    bool key_down(int vk) override;
    bool poll_skip() override;
    std::int64_t now_ms() override;
    void message_box(std::string_view caption, std::string_view text) override;
    std::string read_line() override;
    std::string fetch(const std::string& url) override;
    bool open_url(const std::string& url) override;
    int roll(int sides) override;
    bool save_file(const std::string& path, std::string_view bytes) override;
    // Never returns: it ends the wrapped console.
    void end(int status) override;

private:
    void put(Tag tag, std::uint32_t number = 0, std::uint32_t second = 0, std::string bytes = {});
    void keep(const std::string& bytes);
    // The end record, once.
    void put_end(int status);

    RecordSink sink_;
    platform::GameScreen grid_;
    bool keeping_ = true;
    bool ended_ = false;
    bool clock_read_ = false;
    std::int64_t last_clock_ = 0;
};

}  // namespace liguang::recording
