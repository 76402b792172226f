// The scripted console with the terminal edition's screen writer behind it:
// whatever the game draws also becomes the bytes the terminal would get, one
// frame at every wait, sleep or box, fed into an emulated terminal. The
// scripted screen stays the model of what the console would show. A second
// writer draws every pass whole into a terminal of its own: after each frame
// both terminals must show the same.
#pragma once

#include <string>
#include <vector>

#include "emulated_terminal.h"
#include "platform/ansi/screen_writer.h"
#include "scripted_console.h"
#include "whole_drawing.h"

namespace liguang::testing {

class WriterConsole : public ScriptedConsole {
public:
    explicit WriterConsole(platform::WindowSize window = {40, 100}, platform::Charset charset = platform::Charset::utf8)
        : terminal(window.rows, window.cols),
          full_terminal(window.rows, window.cols),
          writer(charset),
          full_writer(charset),
          window_(window)
    {}

    void write(std::string_view gbk) override
    {
        ScriptedConsole::write(gbk);
        writer.text(gbk);
        full_writer.text(gbk);
    }
    void set_attr(std::uint16_t value) override
    {
        ScriptedConsole::set_attr(value);
        writer.attr(value);
        full_writer.attr(value);
    }
    void clear() override
    {
        ScriptedConsole::clear();
        writer.clear();
        full_writer.clear();
    }
    void show_cursor(bool visible) override
    {
        ScriptedConsole::show_cursor(visible);
        writer.cursor(visible);
        full_writer.cursor(visible);
    }
    void wait_key() override
    {
        flush();
        ScriptedConsole::wait_key();
    }
    void sleep_ms(int ms) override
    {
        flush();
        ScriptedConsole::sleep_ms(ms);
    }
    void message_box(std::string_view caption, std::string_view text) override
    {
        flush();
        writer.box(caption, text);
        full_writer.box(caption, text);
        comparing_ = false;
        flush();
        comparing_ = true;
        box_shown = terminal_text();
        ScriptedConsole::message_box(caption, text);
        writer.redraw();
        full_writer.redraw();
        flush();
    }

    std::string read_line() override
    {
        writer.place_cursor();
        flush();
        return ScriptedConsole::read_line();
    }

    // Sends what the game drew since the last frame; then notes the first
    // cell where the terminal differs from what the console would show.
    void flush()
    {
        const std::string full_frame = full_writer.frame(window_);
        full_terminal.feed(full_frame);
        full_bytes += full_frame.size();
        std::string frame = writer.frame(window_);
        if (!frame.empty()) {
            writes.push_back(frame);
            terminal.feed(frame);
        }
        ++frames;
        if (mismatch.empty()) {
            const std::string found = terminal.difference_from(full_terminal);
            if (!found.empty()) mismatch = "frame " + std::to_string(frames) + ", " + found;
        }
        if (frame.empty()) return;
        if (comparing_ && !writer.showing_size_notice() && differences.empty()) differences = difference();
    }
    // The terminal echoes a typed answer by itself, a line end as CR LF.
    void echo(const std::string& utf8)
    {
        writer.place_cursor();
        flush();
        std::string shown;
        for (char c : utf8) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
        terminal.feed(shown);
        full_terminal.feed(shown);
        writer.echoed(utf8);
        full_writer.echoed(utf8);
    }
    // Back from a suspension, the terminal shows something else entirely.
    void suspend_and_return(const std::string& shown_meanwhile)
    {
        flush();
        terminal.feed(shown_meanwhile);
        full_terminal.feed(shown_meanwhile);
        writer.repaint();
        full_writer.repaint();
        flush();
    }
    // Where the terminal shows another character or colour than the console
    // would ("" when none): a character the terminal draws one column wide
    // is followed by a blank that keeps the console's two columns.
    std::string difference() const
    {
        for (int r = 0; r < terminal.rows; ++r) {
            for (int col = 0; col < terminal.cols; ++col) {
                platform::TextCell cell;
                if (r < screen.height() && col < static_cast<int>(screen.rows[static_cast<size_t>(r)].size()))
                    cell = screen.rows[static_cast<size_t>(r)][static_cast<size_t>(col)];
                const std::string shown = terminal.glyph(r, col);
                const bool same_glyph = cell.glyph.empty() ? shown.empty() || shown == " "
                                                           : platform::gbk_to_utf8(cell.glyph) == shown;
                if (!same_glyph || terminal.attr(r, col) != cell.attr)
                    return "row " + std::to_string(r) + " column " + std::to_string(col) + ": console '" +
                           platform::gbk_to_utf8(cell.glyph) + "' " + std::to_string(cell.attr) + ", terminal '" +
                           shown + "' " + std::to_string(terminal.attr(r, col));
            }
        }
        return "";
    }
    // The window changes size, as a SIGWINCH would tell; the whole drawing
    // starts again on the new window.
    void resize(platform::WindowSize window)
    {
        full_writer.repaint();
        window_ = window;
        terminal.resize(window.rows, window.cols);
        full_terminal.resize(window.rows, window.cols);
        flush();
    }
    std::string terminal_text() const
    {
        std::string text;
        for (int r = 0; r < terminal.rows; ++r) text += terminal.row(r) + "\n";
        return text;
    }
    size_t bytes_sent() const
    {
        size_t sum = 0;
        for (const std::string& w : writes) sum += w.size();
        return sum;
    }
    std::string all_bytes() const
    {
        std::string bytes;
        for (const std::string& w : writes) bytes += w;
        return bytes;
    }

    EmulatedTerminal terminal;
    EmulatedTerminal full_terminal;
    platform::ScreenWriter writer;
    WholeDrawing full_writer;
    // The frames made, sent or not, and the first one after which the two
    // terminals differed ("" when none did).
    int frames = 0;
    std::string mismatch;
    // What drawing every pass whole sent.
    size_t full_bytes = 0;
    // Every write to the terminal, in order.
    std::vector<std::string> writes;
    // The first difference from the console seen at a frame.
    std::string differences;
    // The terminal while the last message box was open.
    std::string box_shown;

private:
    platform::WindowSize window_;
    bool comparing_ = true;
};

}  // namespace liguang::testing
