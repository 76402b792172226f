#include "console/typed.h"

#include <istream>
#include <limits>

#include "console/services.h"

namespace liguang {

std::string read_word(Console& handle)
{
    std::istream& in = handle.input();
    std::string word;
    if (!(in >> word)) in.clear();
    return word;
}

int read_number(Console& handle, bool& ok)
{
    std::istream& in = handle.input();
    int number = 0;
    ok = static_cast<bool>(in >> number);
    if (!ok) {
        number = 0;
        if (in.eof()) {
            in.clear();
        } else {
            in.clear();
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
    }
    return number;
}

}  // namespace liguang
