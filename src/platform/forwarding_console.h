// A console that wraps another: every call goes on to the wrapped console,
// so a wrapper overrides only the calls it changes. The type-ahead is the
// wrapped console's too, so a typed answer reads on where the last one
// stopped, whichever of the two the game was handed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace liguang::platform {

class ForwardingConsole : public Console {
public:
    explicit ForwardingConsole(Console& inner) : inner_(inner) {}

    void write(std::string_view gbk) override { inner_.write(gbk); }
    void set_attr(std::uint16_t attr) override { inner_.set_attr(attr); }
    void clear() override { inner_.clear(); }
    void wait_key() override { inner_.wait_key(); }
    bool key_down(int vk) override { return inner_.key_down(vk); }
    bool poll_skip() override { return inner_.poll_skip(); }
    void sleep_ms(int ms) override { inner_.sleep_ms(ms); }
    std::int64_t now_ms() override { return inner_.now_ms(); }
    void message_box(std::string_view caption, std::string_view text) override { inner_.message_box(caption, text); }
    void show_cursor(bool visible) override { inner_.show_cursor(visible); }
    std::string read_line() override { return inner_.read_line(); }
    std::string fetch(const std::string& url) override { return inner_.fetch(url); }
    bool open_url(const std::string& url) override { return inner_.open_url(url); }
    int roll(int sides) override { return inner_.roll(sides); }
    bool save_file(const std::string& path, std::string_view bytes) override { return inner_.save_file(path, bytes); }
    // Never returns, as the wrapped console's end never does: the game calls
    // it through Console, where it is declared so.
    void end(int status) override { inner_.end(status); }
    std::string& type_ahead() override { return inner_.type_ahead(); }

protected:
    Console& inner() const { return inner_; }

private:
    Console& inner_;
};

}  // namespace liguang::platform
