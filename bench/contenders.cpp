/*
 * Turns a choice of drawing way into a function that sends one pass of a recorded play to a
 * descriptor. Each drawer keeps its own picture of the terminal between calls, so its passes must
 * go to one terminal in the order they are played. The drawers hold the sequence by reference, and
 * it has to outlive them.
 */
#include "contenders.h"

#include <memory>
#include <string>

#include "changed_cells.h"
#include "ncurses_screen.h"
#include "slang_screen.h"
#include "terminal_sink.h"
#include "whole_drawing.h"

namespace liguang::bench {
namespace {

template <typename Writer>
Drawer writer_drawer(const Sequence& sequence, int fd)
{
    // Shared because a std::function must be copyable: copies of the drawer go on with the same
    // writer and its memory of what is shown.
    auto writer = std::make_shared<Writer>(platform::Charset::utf8);
    // The home screen hides the cursor before any level starts.
    writer->cursor(false);
    return [&sequence, writer, fd](size_t pass) {
        for (const DrawCall& call : sequence.passes[pass]) {
            switch (call.kind) {
            case DrawCall::text: writer->text(call.bytes); break;
            case DrawCall::attr: writer->attr(call.attribute); break;
            case DrawCall::clear: writer->clear(); break;
            }
        }
        const std::string frame = writer->frame(window);
        write_all(fd, frame);
        return frame.size();
    };
}

template <typename Peer>
Drawer peer_drawer(const Sequence& sequence, int fd)
{
    auto peer = std::make_shared<Peer>(fd);
    return [&sequence, peer](size_t pass) {
        peer->draw(sequence.screens[pass]);
        // Zero stands for "not counted", matching counts_its_bytes.
        return size_t{0};
    };
}

// The changed cells alone, from the screen the last pass left; the first
// pass from a blank terminal, hiding the cursor as the home screen does.
Drawer minimum_drawer(const Sequence& sequence, int fd)
{
    struct Shown {
        const testing::Screen* screen;
        testing::TerminalPen pen;
    };
    // The address of this blank screen marks the first pass, so the cursor is hidden just once.
    static const testing::Screen blank;
    auto shown = std::make_shared<Shown>(Shown{&blank, {}});
    return [&sequence, shown, fd](size_t pass) {
        const testing::Screen& next = sequence.screens[pass];
        std::string frame = shown->screen == &blank ? "\x1b[?25l" : "";
        frame += testing::changed_cells_minimum(*shown->screen, next, window.cols, shown->pen);
        // Points into the sequence's screens, with no copy made.
        shown->screen = &next;
        write_all(fd, frame);
        return frame.size();
    };
}

}  // namespace

const char* way_name(Way way)
{
    switch (way) {
    case Way::changes: return "changes";
    case Way::whole: return "whole";
    case Way::ncurses: return "ncurses";
    case Way::slang: return "slang";
    case Way::minimum: break;
    }
    return "minimum";
}

Drawer drawer_for(Way way, const Sequence& sequence, int fd)
{
    switch (way) {
    case Way::changes: return writer_drawer<platform::ScreenWriter>(sequence, fd);
    case Way::whole: return writer_drawer<testing::WholeDrawing>(sequence, fd);
    case Way::ncurses: return peer_drawer<NcursesScreen>(sequence, fd);
    case Way::slang: return peer_drawer<SlangScreen>(sequence, fd);
    case Way::minimum: break;
    }
    return minimum_drawer(sequence, fd);
}

// For 4 passes the order is 1, 2, 3, 2, 1, 0: it ends on pass 0, so it can be repeated at once.
// One pass gives an empty order; passes must be at least 1, since the subtraction is unsigned.
std::vector<size_t> back_and_forth(size_t passes)
{
    std::vector<size_t> order;
    for (size_t i = 1; i < passes; ++i) order.push_back(i);
    for (size_t i = passes - 1; i-- > 0;) order.push_back(i);
    return order;
}

}  // namespace liguang::bench
