// Each benchmark file registers its benchmarks with one call from main.
#pragma once

namespace liguang::bench {

void register_frames();
void register_sequences();
void register_typewriter();
void register_program();
void register_recording();
void register_corpus();

}  // namespace liguang::bench
