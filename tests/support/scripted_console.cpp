/*
 * Stands in for the real console: keys, typed text, dice rolls and server answers come from the
 * test, and what the game does is recorded. Output goes through cells_, which lays it out, and the
 * rows touched are copied to screen. Each wait for a key stores a copy of screen in frames and
 * then takes the next event from pending, whose keys stay held until the next wait. Running out of
 * events throws ScriptExhausted, which ends the play from inside the game.
 */
#include "scripted_console.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "progress/save_code.h"
#include "text/text.h"

namespace liguang::testing {
namespace {

// Negative, so it cannot equal a key code from parse_keys.
constexpr int skip_event = -1;

// The right half of a wide character has an empty glyph and adds nothing, so the bytes form whole
// characters when `from` is a cell start.
std::string gbk_of(const std::vector<platform::TextCell>& cells, size_t from, size_t to)
{
    std::string bytes;
    for (size_t i = from; i < to && i < cells.size(); ++i) bytes += cells[i].glyph;
    return bytes;
}

std::string trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Console columns that a UTF-8 text takes: wide for anything outside ASCII.
int width_of(const std::string& utf8) { return static_cast<int>(platform::utf8_to_gbk(utf8).size()); }

}  // namespace

std::string Screen::row(int r) const
{
    if (r < 0 || r >= height()) return std::string();
    const auto& cells = rows[static_cast<size_t>(r)];
    return trimmed(platform::gbk_to_utf8(gbk_of(cells, 0, cells.size())));
}

std::vector<std::string> Screen::text() const
{
    std::vector<std::string> all;
    for (int r = 0; r < height(); ++r) all.push_back(row(r));
    return all;
}

std::string Screen::joined() const
{
    std::string all;
    for (int r = 0; r < height(); ++r) {
        if (r > 0) all += '\n';
        all += row(r);
    }
    return all;
}

// Gives -1 for a place off the screen or past the last cell of its row.
int Screen::attr(int r, int col) const
{
    if (r < 0 || r >= height()) return -1;
    const auto& cells = rows[static_cast<size_t>(r)];
    if (col < 0 || col >= static_cast<int>(cells.size())) return -1;
    return cells[static_cast<size_t>(col)].attr;
}

int Screen::find(int r, const std::string& utf8) const
{
    if (r < 0 || r >= height()) return -1;
    const auto& cells = rows[static_cast<size_t>(r)];
    const std::string wanted = platform::utf8_to_gbk(utf8);
    // Match only at cell starts, so a trail byte never starts a match.
    for (size_t start = 0; start < cells.size(); ++start) {
        if (cells[start].glyph.empty()) continue;
        if (gbk_of(cells, start, cells.size()).compare(0, wanted.size(), wanted) == 0) return static_cast<int>(start);
    }
    return -1;
}

// Gives -1 when the text is not in the row and -2 when its columns do not all share one attribute;
// the right halves of wide characters are checked too.
int Screen::attr_of(int r, const std::string& utf8) const
{
    int start = find(r, utf8);
    if (start < 0) return -1;
    int first = attr(r, start);
    for (int col = start; col < start + width_of(utf8); ++col)
        if (attr(r, col) != first) return -2;
    return first;
}

int Screen::row_of(const std::string& utf8) const
{
    for (int r = 0; r < height(); ++r)
        if (find(r, utf8) >= 0) return r;
    return -1;
}

std::vector<int> parse_keys(const std::string& event)
{
    static const std::map<std::string, int> named = {
        {"Ctrl", platform::vk_ctrl},
        {"Shift", platform::vk_shift},
        {"Enter", platform::vk_enter},
        {"Esc", platform::vk_escape},
        {"Space", platform::vk_space},
        {"Tab", platform::vk_tab},
        {"Backspace", platform::vk_backspace},
        {"Numpad4", 0x64},
        {"F1", 0x70},
    };
    if (event == "skip") return {skip_event};
    std::vector<int> keys;
    size_t start = 0;
    while (start <= event.size()) {
        // The search starts one past the name's first character, so a name is never cut to nothing
        // by a leading plus. "D+S" gives "D" from 0 and "S" from 2.
        size_t plus = event.find('+', start + 1);
        std::string name = event.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        auto found = named.find(name);
        if (found != named.end())
            keys.push_back(found->second);
        else if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
            keys.push_back(std::toupper(static_cast<unsigned char>(name[0])));
        else
            throw std::invalid_argument("unknown key: " + name);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return keys;
}

// The vectors are taken by value so that out gets pointers to private copies. No lengths are
// passed, so each must hold as many entries as out reads.
std::string code_for(int coins, int progress, std::vector<int> achievements, std::vector<int> purchases)
{
    return out(coins, progress, achievements.data(), purchases.data());
}

ScriptedConsole::ScriptedConsole(std::vector<std::string> keys, std::string typed)
{
    press(keys);
    type(typed);
}

void ScriptedConsole::press(const std::vector<std::string>& keys)
{
    // Events are added after those still pending, so several calls make one longer script.
    for (const auto& event : keys) pending.push_back(parse_keys(event));
}

void ScriptedConsole::type(const std::string& typed)
{
    // Unlike press, this replaces whatever was left of the earlier text.
    typed_ = typed;
    type_ahead().clear();
}

std::string ScriptedConsole::read_line()
{
    cursor_at_reads.push_back(cursor_visible);
    const std::size_t line_end = typed_.find('\n');
    // The line end is taken along with its line, and anything past it or past the limit stays for
    // the next read: "ab\ncd" gives "ab\n", then "cd", then an empty string.
    const std::size_t taken = std::min(platform::typed_read_limit,
                                       line_end == std::string::npos ? typed_.size() : line_end + 1);
    std::string line = typed_.substr(0, taken);
    typed_.erase(0, taken);
    return line;
}

void ScriptedConsole::write(std::string_view gbk)
{
    // Only the rows from the cursor's old row to its new one are copied again, which relies on a
    // write changing nothing above the row it starts on.
    const int first = cells_.cursor_row();
    cells_.write(gbk);
    for (int r = first; r <= cells_.cursor_row(); ++r) copy_row(r);
}

// The screen's copy of a row of the cells, each glyph as its GBK bytes.
void ScriptedConsole::copy_row(int r)
{
    const platform::Cells::Row& drawn = cells_.rows()[static_cast<size_t>(r)];
    // A row without cells does not lengthen the screen; it appears as an empty row once a later
    // row is written, through the resize below.
    if (drawn.empty()) return;
    if (screen.height() <= r) screen.rows.resize(static_cast<size_t>(r) + 1);
    auto& cells = screen.rows[static_cast<size_t>(r)];
    cells.resize(drawn.size());
    // Field by field, in place: this runs for every cell of every write.
    for (size_t col = 0; col < drawn.size(); ++col) {
        cells[col].glyph = platform::gbk_of_glyph(drawn[col].glyph);
        cells[col].attr = drawn[col].attr;
    }
}

void ScriptedConsole::set_attr(std::uint16_t a)
{
    attr = a;
    cells_.attr(a);
}

void ScriptedConsole::clear()
{
    // The screen is saved before it is reset, so a test can still look at pictures that no key
    // wait captured.
    wiped.push_back(screen);
    screen = Screen{};
    cells_.clear();
    ++clears;
}

void ScriptedConsole::restart_record()
{
    // Pending keys are dropped as well, so press has to come after this call. The screen, the set
    // rolls and the typed text are left alone.
    frames.clear();
    wiped.clear();
    sleeps.clear();
    sleep_frames.clear();
    pending.clear();
    // Otherwise a Ctrl+Z held from the last play would still answer poll_skip in the next one.
    held_.clear();
    rolled_sides.clear();
    clears = 0;
    clock_ms = 0;
}

int ScriptedConsole::roll(int sides)
{
    // Noted before the checks, so the request is on record even when the roll throws. These are
    // logic errors, not ScriptExhausted, so GameTest::run does not take them for the end of the
    // script.
    rolled_sides.push_back(sides);
    if (rolls.empty()) throw std::logic_error("the game rolled a die the test did not set");
    const int rolled = rolls.front();
    rolls.pop_front();
    if (rolled < 1 || rolled > sides) throw std::logic_error("a set roll is not on a die of this many sides");
    return rolled;
}

void ScriptedConsole::wait_key()
{
    // The frame is stored before the check for keys, so frames[n] is the screen that event n
    // answered, and a script that runs out leaves one frame more than it had events.
    frames.push_back(screen);
    if (pending.empty()) throw ScriptExhausted();
    held_ = pending.front();
    pending.erase(pending.begin());
    if (held_ == std::vector<int>{skip_event})
        throw std::logic_error("a \"skip\" event reached a wait for a key, not a narration");
}

bool ScriptedConsole::key_down(int vk) { return std::find(held_.begin(), held_.end(), vk) != held_.end(); }

bool ScriptedConsole::poll_skip()
{
    // A skip event is used up by one poll, while Ctrl and Z held since the last key wait answer
    // every poll until the next wait.
    if (!pending.empty() && pending.front() == std::vector<int>{skip_event}) {
        pending.erase(pending.begin());
        return true;
    }
    return key_down(platform::vk_ctrl) && key_down('Z');
}

void ScriptedConsole::sleep_ms(int ms)
{
    // No real time passes; entry i of sleeps belongs to entry i of sleep_frames, and clock_ms
    // keeps the sum.
    sleeps.push_back(ms);
    sleep_frames.push_back(screen);
    clock_ms += ms;
}

void ScriptedConsole::message_box(std::string_view caption, std::string_view text)
{
    boxes.push_back(MessageBox{platform::gbk_to_utf8(caption), platform::gbk_to_utf8(text), screen});
}

std::string ScriptedConsole::fetch(const std::string& url)
{
    // The request is noted even when the server has no such entry, in which case the answer is
    // empty.
    fetched.push_back(url);
    auto found = server.find(url);
    if (found == server.end()) return std::string();
    return found->second.substr(0, platform::fetch_read_limit);
}

}  // namespace liguang::testing
