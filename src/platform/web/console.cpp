// The game's console in a browser page. The page (site/, its calls in
// site/game_calls.mjs) keeps the keys held and the presses not yet taken,
// draws the screen and shows the dialogs; the game's blocking calls wait on
// it through Asyncify, so the page stays live and idle while the game
// waits. The cells and the presses cross by the contract of
// site/contract.mjs (page_contract.h).
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dice.h"
#include "platform/web/cell_screen.h"
#include "platform/web/page_press.h"

namespace liguang::platform {
namespace {

constexpr int longest_answer = 64;

// The page's side is JavaScript, which the C++ formatter would garble.
// clang-format off
// `words`: the 32-bit words of the cells. `clears` counts the clears of the
// screen: a phone's page fits its scale to what was drawn since the last one.
EM_JS(void, page_show,
      (const void* cells, int words, int rows, int cols, int cursor_row, int cursor_col, bool cursor_visible, int clears), {
    LiguangPage.show(HEAPU32.subarray(cells >> 2, (cells >> 2) + words), rows, cols,
                     cursor_row, cursor_col, cursor_visible, clears);
});

// The next press (page_press.h).
EM_ASYNC_JS(int, page_next_press, (), { return await LiguangPage.nextPress(); });
EM_JS(bool, page_held, (int vk), { return LiguangPage.isHeld(vk); });
EM_JS(bool, page_take_skip, (), { return LiguangPage.takeSkip(); });
EM_ASYNC_JS(void, page_sleep, (int ms), { await LiguangPage.sleep(ms); });
EM_ASYNC_JS(void, page_message_box, (const char* caption, const char* text), {
    await LiguangPage.messageBox(UTF8ToString(caption), UTF8ToString(text));
});
// The start of the answer, at most `room` bytes, copied into `into`; -1
// when none came in time.
EM_ASYNC_JS(int, page_fetch, (const char* path, char* into, int room, int limit_ms), {
    const body = await LiguangPage.fetchStart(UTF8ToString(path), limit_ms);
    if (!body) return -1;
    const start = body.subarray(0, room);
    HEAPU8.set(start, into);
    return start.length;
});
// While the game waits for a typed answer the page offers its text field
// (and, at the sign-in, the stored codes); the answer is told once, ended.
EM_JS(void, page_typing, (bool typing), { LiguangPage.typing(typing); });
EM_JS(void, page_typed, (const char* answer), { LiguangPage.typed(UTF8ToString(answer)); });
EM_JS(void, page_open, (const char* url), { LiguangPage.open(UTF8ToString(url)); });
EM_ASYNC_JS(void, page_end, (int status), { await LiguangPage.end(status); });
EM_ASYNC_JS(void, page_forever, (), { await new Promise(() => {}); });
// clang-format on

// The path of an address on the page's own origin: "https://host/qmz/x"
// gives "qmz/x", asked of the folder the page was served from.
std::string own_origin_path(const std::string& url)
{
    size_t scheme = url.find("://");
    size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (start == std::string::npos) return std::string();
    return url.substr(start + 1);
}

class WebConsole : public Console {
public:
    void write(std::string_view gbk) override { screen_.write(gbk); }
    void set_attr(std::uint16_t attr) override { screen_.set_attr(attr); }
    void clear() override
    {
        screen_.clear();
        ++clears_;
    }
    void show_cursor(bool visible) override { screen_.show_cursor(visible); }

    void wait_key() override
    {
        show();
        page_next_press();
    }

    bool key_down(int vk) override { return page_held(vk); }
    bool poll_skip() override { return page_take_skip(); }

    void sleep_ms(int ms) override
    {
        show();
        page_sleep(ms < 0 ? 0 : ms);
    }

    std::int64_t now_ms() override { return static_cast<std::int64_t>(emscripten_get_now()); }

    void message_box(std::string_view caption, std::string_view text) override
    {
        show();
        page_message_box(gbk_to_utf8(caption).c_str(), gbk_to_utf8(text).c_str());
    }

    // The page hands the answer over itself: no file is made.
    std::string fetch(const std::string& url) override
    {
        show();
        std::string start(fetch_read_limit, '\0');
        const int got = page_fetch(own_origin_path(url).c_str(), start.data(), static_cast<int>(start.size()),
                                   fetch_limit_ms);
        start.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return start;
    }

    bool open_url(const std::string& url) override
    {
        page_open(url.c_str());
        return true;
    }

    int roll(int sides) override { return dice_.roll(sides); }

    [[noreturn]] void end(int status) override
    {
        show();
        page_end(status);
        for (;;) page_forever();
    }

    // The typed answers: a line typed into the game's own echo line, echoed
    // at the cursor and editable with Backspace; Enter ends it.
    std::string read_line() override
    {
        std::string typed;
        page_typing(true);
        for (;;) {
            show();
            const PagePress press = page_press(static_cast<std::uint32_t>(page_next_press()));
            const char typed_char = press.typed;
            if (press.vk == vk_enter) break;
            if (press.vk == vk_backspace) {
                if (typed.empty()) continue;
                typed.pop_back();
                screen_.erase_back();
            } else if (typed_char != 0 && typed.size() < longest_answer) {
                typed += typed_char;
                screen_.write(std::string(1, typed_char));
            }
        }
        page_typing(false);
        page_typed(typed.c_str());
        screen_.write("\n");
        return typed + '\n';
    }

private:
    void show()
    {
        lay_out_page(screen_, page_);
        const int words = static_cast<int>(page_.size() * page_contract::cell_words);
        page_show(page_.data(), words, screen_.rows(), GameScreen::columns, screen_.cursor_row(), screen_.cursor_col(),
                  screen_.cursor_visible(), clears_);
    }

    GameScreen screen_;
    std::vector<PageCell> page_;
    int clears_ = 0;
    Dice dice_;
};

}  // namespace

std::unique_ptr<Console> open_native_console() { return std::make_unique<WebConsole>(); }

}  // namespace liguang::platform
