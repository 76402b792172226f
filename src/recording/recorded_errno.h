// Why a save failed, as a recording keeps it: the numbers of Linux for the
// errors a save can meet, on every platform, so that a recording made on
// one platform replays on another whose C library numbers them otherwise (the
// page's). An error not in the list keeps its own platform's number.
#pragma once

namespace liguang::recording {

int recorded_errno(int native);
int native_errno(int recorded);

}  // namespace liguang::recording
