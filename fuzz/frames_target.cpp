// Random passes (text, colours, line ends, clears, window sizes, boxes,
// echoes, suspensions) drawn by the terminal writer as changes and by a
// writer that draws every pass whole: after every frame the two emulated
// terminals must show the same glyphs and colours, cursor and pen.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "emulated_terminal.h"
#include "platform/ansi/screen_writer.h"

namespace {

using liguang::platform::Charset;
using liguang::platform::Drawing;
using liguang::platform::ScreenWriter;
using liguang::platform::WindowSize;
using liguang::testing::EmulatedTerminal;

void require(bool holds)
{
    if (!holds) std::abort();
}

// GBK characters: wide ones, ones a terminal draws narrow, a pair split
// over two writes, a lead byte with no trail byte.
const std::string characters[] = {
    "\xC7\xBD", "\xCE\xD2", "\xC3\xC5", "\xA1\xF2", "\xA1\xA4", "\xA1\xAD", "\xA3\xA1", "\xB9\xD6", "\xB5\xAF",
};

class Pair {
public:
    explicit Pair(WindowSize window)
        : window_(window),
          changes_(Charset::utf8),
          whole_(Charset::utf8, Drawing::full),
          shown_(window.rows, window.cols),
          expected_(window.rows, window.cols)
    {
    }

    template <typename Action>
    void both(Action action)
    {
        action(changes_);
        action(whole_);
    }
    void frame()
    {
        shown_.feed(changes_.frame(window_));
        expected_.feed(whole_.frame(window_));
        require(shown_.difference_from(expected_).empty());
    }
    // A terminal tells of a new size only when there is one.
    void resize(WindowSize window)
    {
        if (window == window_) return frame();
        window_ = window;
        shown_.resize(window.rows, window.cols);
        expected_.resize(window.rows, window.cols);
        whole_.redraw();
        frame();
    }
    void box()
    {
        frame();
        both([&](ScreenWriter& w) { w.box("\xCC\xE1\xCA\xBE", "box", window_); });
        frame();
        both([](ScreenWriter& w) { w.redraw(); });
        frame();
    }
    void echo(const std::string& typed)
    {
        both([](ScreenWriter& w) { w.place_cursor(); });
        frame();
        shown_.feed(typed + "\r\n");
        expected_.feed(typed + "\r\n");
        both([&](ScreenWriter& w) { w.echoed(typed + "\n"); });
    }
    void suspend()
    {
        frame();
        shown_.feed("\x1b[0m\x1b[2J$ fg\r\n");
        expected_.feed("\x1b[0m\x1b[2J$ fg\r\n");
        both([](ScreenWriter& w) { w.repaint(); });
        frame();
    }

private:
    WindowSize window_;
    ScreenWriter changes_;
    ScreenWriter whole_;
    EmulatedTerminal shown_;
    EmulatedTerminal expected_;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    int next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

WindowSize size_from(int byte) { return {4 + byte % 24, 8 + (byte * 7) % 56}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    Pair pair(size_from(in.next()));
    bool cursor = true;
    while (in.more()) {
        const int op = in.next() % 12;
        const int arg = in.next();
        switch (op) {
        case 0: {
            std::string text;
            for (int i = 0; i < arg % 12; ++i) text.push_back(static_cast<char>(0x20 + in.next() % 0x5F));
            pair.both([&](ScreenWriter& w) { w.text(text); });
            break;
        }
        case 1: {
            const std::string& one = characters[static_cast<std::size_t>(arg) % std::size(characters)];
            pair.both([&](ScreenWriter& w) { w.text(one); });
            break;
        }
        case 2: pair.both([&](ScreenWriter& w) { w.attr(static_cast<std::uint16_t>(arg)); }); break;
        case 3: pair.both([](ScreenWriter& w) { w.text("\n"); }); break;
        case 4: pair.both([](ScreenWriter& w) { w.clear(); }); break;
        case 5:
        case 6: pair.frame(); break;
        case 7: pair.resize(size_from(arg)); break;
        case 8: pair.box(); break;
        case 9: pair.echo(std::string(static_cast<std::size_t>(arg % 5), 'x')); break;
        case 10: pair.suspend(); break;
        default:
            cursor = !cursor;
            pair.both([&](ScreenWriter& w) {
                w.cursor(cursor);
                // A lead byte here, its trail byte in the next write.
                w.text(arg % 2 ? "\xC7" : "");
            });
            break;
        }
    }
    pair.frame();
    return 0;
}
