/*
 * Carries recordings and replay settings between the game and the page's LiguangRecording object,
 * through small JavaScript functions that work directly on the program's memory. A requested
 * recording is fetched in two steps: its size first, then a copy into a string already made that
 * long. Without the object, records count as kept, the request is empty and the start is all
 * zeros.
 */
#include <emscripten.h>

#include "platform/web/page_recording.h"

namespace liguang::platform {
namespace {

// The page's side is JavaScript, which the C++ formatter would garble.
// clang-format off
EM_JS(bool, page_keep_record, (const char* bytes, int size), {
    return typeof LiguangRecording === "undefined" || LiguangRecording.append(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(int, page_request_size, (), {
    return typeof LiguangRecording !== "undefined" && LiguangRecording.request ? LiguangRecording.request.length : 0;
});
EM_JS(void, page_request_copy, (char* into), { HEAPU8.set(LiguangRecording.request, into); });
// which picks 0 the frame, 1 paused, 2 the speed; the | 0 makes true 1 and a missing value 0.
EM_JS(int, page_start_number, (int which), {
    const start = typeof LiguangRecording !== "undefined" && LiguangRecording.start;
    return start ? [start.frame, start.paused, start.speed][which] | 0 : 0;
});
EM_JS(void, page_seek_to, (int frame, int paused, int speed), { LiguangRecording.seekBack(frame, paused, speed); });
// clang-format on

}  // namespace

bool keep_page_record(std::string_view bytes) { return page_keep_record(bytes.data(), static_cast<int>(bytes.size())); }

std::string page_replay_request()
{
    std::string bytes(static_cast<std::size_t>(page_request_size()), '\0');
    // With size 0 there may be no request to copy from.
    if (!bytes.empty()) page_request_copy(bytes.data());
    return bytes;
}

PageReplayStart page_replay_start() { return {page_start_number(0), page_start_number(1) != 0, page_start_number(2)}; }

void page_seek_back(int frame, bool paused, int speed_quarters) { page_seek_to(frame, paused ? 1 : 0, speed_quarters); }

}  // namespace liguang::platform
