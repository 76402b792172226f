/*
 * Lists the .lgr files of LIGUANG_RECORDINGS_DIR by stem and reads one back whole by that name.
 */
#include "recording_corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace liguang::testing {

namespace fs = std::filesystem;

std::vector<std::string> corpus_names()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(LIGUANG_RECORDINGS_DIR))
        if (entry.path().extension() == ".lgr") names.push_back(entry.path().stem().string());
    // directory_iterator promises no order, so sorting keeps the list stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string corpus_recording(const std::string& name)
{
    // Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty string.
    std::ifstream in(fs::path(LIGUANG_RECORDINGS_DIR) / (name + ".lgr"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace liguang::testing
