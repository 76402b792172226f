/*
 * Keeps the screen as cells and turns them into terminal bytes by the simplest route, without
 * comparing old and new contents. Text and clears change the cells and queue bytes in pending_;
 * frame() then sends that queue, a whole redraw made from the cells, or the size notice. Every
 * path shares pen_, the colour the terminal is left in by the bytes produced so far, so bytes must
 * go out in the order they were made, or be dropped and followed by a full reset.
 */
#include "whole_drawing.h"

#include "platform/ansi/sequences.h"

namespace liguang::testing {
namespace {

using namespace platform::sequences;

// The colour reset comes first because erasing fills with the colour in force. Callers set pen_ to
// 7 to match.
const std::string reset_and_clear = std::string(reset_colours) + std::string(cursor_home) + std::string(erase_screen);

std::string csi(int n, char letter) { return std::string(platform::sequences::csi) + std::to_string(n) + letter; }

// Cells count from 0 and the terminal from 1: position(0, 0) ends in "1;1H".
std::string position(int row, int col)
{
    return std::string(platform::sequences::csi) + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

}  // namespace

void WholeDrawing::use(std::string& out, std::uint16_t attr)
{
    if (pen_ == attr) return;
    out += platform::sgr(attr);
    pen_ = attr;
}

// The cells drawn from a place on to the cursor, lines ended by CR LF.
void WholeDrawing::draw_new(std::string& out, int from_row, int from_col)
{
    // Rows before the cursor's are drawn to their end, the cursor's own row only up to the cursor.
    for (int row = from_row; row <= cells_.cursor_row(); ++row) {
        if (row > from_row) out += "\r\n";
        const auto& cells = cells_.rows()[static_cast<size_t>(row)];
        const size_t end = row == cells_.cursor_row() ? static_cast<size_t>(cells_.cursor_col()) : cells.size();
        for (size_t col = row == from_row ? static_cast<size_t>(from_col) : 0; col < end && col < cells.size(); ++col) {
            // A wide character fills two cells, but its bytes go out once, with the left one.
            if (cells[col].glyph == platform::right_half) continue;
            use(out, cells[col].attr);
            out += glyphs_(cells[col].glyph);
        }
    }
}

// Everything since the last clear on a cleared screen, the cursor where the
// drawing left it.
void WholeDrawing::draw_all(std::string& out, platform::WindowSize window)
{
    out += reset_and_clear;
    pen_ = 7;
    for (int row = 0; row <= cells_.cursor_row(); ++row) {
        if (row > 0) out += "\r\n";
        const auto& cells = cells_.rows()[static_cast<size_t>(row)];
        // Trailing default cells are skipped, since the cleared screen already shows them.
        int end = static_cast<int>(cells.size());
        while (end > 0 && cells[static_cast<size_t>(end - 1)] == platform::Cell{}) --end;
        for (int col = 0; col < end; ++col) {
            if (cells[static_cast<size_t>(col)].glyph == platform::right_half) continue;
            use(out, cells[static_cast<size_t>(col)].attr);
            out += glyphs_(cells[static_cast<size_t>(col)].glyph);
        }
        if (row < cells_.cursor_row()) continue;
        const int col = cells_.cursor_col();
        // Drawing stopped at column end, so the cursor is moved by the difference: col 5 with end
        // 3 goes 2 right, col 4 with end 6 goes 2 left.
        if (col > end) out += csi(col - end, 'C');
        if (col < end) out += csi(end - col, 'D');
    }
    // What the terminal echoes next takes the colour in force, and echoed() records it with
    // last_attr(), so the two must match.
    use(out, cells_.last_attr());
    if (box_) draw_box(out, window);
}

void WholeDrawing::text(std::string_view gbk)
{
    // The cursor must be read before write() moves it: it marks where the new text starts.
    const int row = cells_.cursor_row();
    const int col = cells_.cursor_col();
    cells_.write(gbk);
    draw_new(pending_, row, col);
}

void WholeDrawing::clear()
{
    // Erasing fills with the colour in force: the default one.
    if (pen_ != 7) pending_ += reset_colours;
    pending_ += cursor_home;
    pending_ += erase_screen;
    pen_ = 7;
    cells_.clear();
}

void WholeDrawing::echoed(std::string_view bytes)
{
    const std::uint16_t kept = cells_.attr();
    // The colour set for the game's next text is put back afterwards. Nothing joins pending_, as
    // the terminal already shows these characters.
    cells_.attr(cells_.last_attr());
    cells_.write(platform::printable_echo(bytes, charset_, cells_.cursor_col()), false);
    cells_.attr(kept);
}

void WholeDrawing::box(std::string_view caption_gbk, std::string_view text_gbk)
{
    box_ = BoxText{std::string(caption_gbk), std::string(text_gbk)};
    box_due_ = true;
}

// The box's lines over the screen; a wide character that an edge of the
// box cuts in two shows a blank in its other half.
void WholeDrawing::draw_box(std::string& out, platform::WindowSize window)
{
    const platform::Overlay box = platform::message_box_overlay(box_->caption, box_->text, window);
    const platform::Grid rows = platform::overlay_cells(box);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = box.top + static_cast<int>(i);
        const int end = box.left + static_cast<int>(rows[i].size());
        // With box.left at 10, a character over columns 9 and 10 loses its right half, so column 9
        // is blanked in that character's colour.
        if (box.left > 0 && cells_.at(row, box.left).glyph == platform::right_half) {
            out += position(row, box.left - 1);
            use(out, cells_.at(row, box.left - 1).attr);
            out += ' ';
        }
        out += position(row, box.left);
        for (const platform::Cell& cell : rows[i]) {
            if (cell.glyph == platform::right_half) continue;
            use(out, cell.attr);
            out += glyphs_(cell.glyph);
        }
        // After the row's last cell the cursor stands at end, so the blank needs no move before
        // it; the move after it undoes its step.
        if (cells_.at(row, end).glyph == platform::right_half) {
            use(out, cells_.at(row, end).attr);
            out += ' ';
            out += position(row, end);
        }
    }
}

void WholeDrawing::redraw()
{
    // A box_due_ still set draws nothing: whole_due_ sends frame() to draw_all(), which looks at
    // box_ itself.
    box_.reset();
    whole_due_ = true;
}

void WholeDrawing::repaint()
{
    whole_due_ = true;
    // Forgetting the notice and the cursor state makes frame() send both again even if neither
    // changed.
    notice_shown_ = false;
    cursor_known_ = false;
}

std::string WholeDrawing::frame(platform::WindowSize window)
{
    // A cursor on row 30 needs 31 rows. A window of 0 rows counts as fitting.
    const platform::WindowSize need{cells_.cursor_row() + 1, cells_.widest()};
    const bool fits = window.rows == 0 || (need.rows <= window.rows && need.cols <= window.cols);
    std::string out;
    if (fits) {
        if (whole_due_ || notice_shown_) {
            draw_all(out, window);
        } else {
            out = pending_;
            if (box_due_) draw_box(out, window);
        }
        whole_due_ = box_due_ = false;
        notice_shown_ = false;
    } else if (!notice_shown_ || notice_window_ != window || notice_needed_ != need) {
        // The notice is sent again only when the window or the size needed changes.
        const platform::Grid rows = platform::overlay_cells(platform::size_notice(need, window));
        out = reset_and_clear;
        pen_ = 7;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i > 0) out += "\r\n";
            for (const platform::Cell& cell : rows[i])
                if (cell.glyph != platform::right_half) out += glyphs_(cell.glyph);
        }
        notice_shown_ = true;
        notice_window_ = window;
        notice_needed_ = need;
    }
    // Under the notice the queued bytes are lost, but the cells keep their effect, and the next
    // fitting frame is drawn whole from them.
    pending_.clear();
    if (cursor_wanted_ != cursor_sent_ || !cursor_known_) {
        out += cursor_wanted_ ? show_cursor : hide_cursor;
        cursor_sent_ = cursor_wanted_;
        cursor_known_ = true;
    }
    // With nothing to send, the update marks are left out too.
    if (out.empty()) return out;
    return std::string(begin_update) + out + std::string(end_update);
}

}  // namespace liguang::testing
