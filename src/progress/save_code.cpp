/*
 * Packs the progress into four characters and reads it back, each character being an index into an
 * alphabet. out builds the whole code, while in_coin, progress_of and char_change each undo one
 * part, so changing the order of an alphabet changes what existing codes mean.
 */
#include "progress/save_code.h"

#include <cctype>
#include <cerrno>
#include <string>

#include "progress/state.h"
#include "text/services.h"

namespace liguang {

const std::string C_O_I_N = "Qm7#Kd2Z!xP9a@Lr4W$nT6e%Bh";
const std::string CN1 = "0abcdefg";
const std::string ac_SET = "0123456789ABCDEF";
const std::string shop_SET = "0123456789";

namespace {

// Flag k becomes bit k, and only the value 1 counts as set: {1, 0, 1} gives 1 + 4 = 5.
int bits_of(const int* flags, int count)
{
    int n = 0;
    for (int k = 0; k < count; ++k)
        if (flags[k] == 1) n |= 1 << k;
    return n;
}

}  // namespace

char ac_change(const int flags[3]) { return ac_SET[static_cast<size_t>(bits_of(flags, 3))]; }
char shop_change(const int flags[2]) { return shop_SET[static_cast<size_t>(bits_of(flags, 2))]; }

std::string out(int coins, int progress, const int achievements[3], const int purchases[2])
{
    // The alphabet stops at 250 coins; richer players keep its last character.
    size_t coin_index = static_cast<size_t>(coins / 10);
    if (coin_index >= C_O_I_N.size()) coin_index = C_O_I_N.size() - 1;
    std::string code;
    code += C_O_I_N[coin_index];
    // Not checked here: progress must be 0 to 7, the positions in CN1.
    code += CN1[static_cast<size_t>(progress)];
    code += ac_change(achievements);
    code += shop_change(purchases);
    return code;
}

int in_coin(std::string_view code)
{
    if (code.empty()) return 0;
    size_t index = C_O_I_N.find(code[0]);
    return index == std::string::npos ? 0 : static_cast<int>(index) * 10;
}

void char_change(char character, int* flags, int count, Console& handle)
{
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    size_t n = character == '\0' ? std::string::npos : ac_SET.find(upper);
    if (n == std::string::npos) {
        color(handle, bright_red);
        line(handle, "读入数据错误,请检查你的输入");
        wait(handle, 1);
        colorclear(handle);
        n = 0;
    }
    // Takes the bits in the order bits_of set them: '5' gives 1, 0, 1. Bits beyond count are
    // dropped, so 'D' (13) gives the same three flags.
    for (int k = 0; k < count; ++k) flags[k] = static_cast<int>(n >> k) & 1;
}

int progress_of(char character)
{
    if (character == '\0') return -1;
    size_t index = CN1.find(character);
    return index == std::string::npos ? -1 : static_cast<int>(index);
}

void get_coin(Console& handle, int amount)
{
    line(handle);
    color(handle, dark_yellow);
    line(handle, "恭喜获得:[金币]x" + std::to_string(amount));
    coin += amount;
}

std::string output(Console& handle, const std::string& code)
{
    // A crash leaves either the old code or the new one, never a part of one.
    errno = 0;
    if (handle.save_file("userdata.txt", code)) return "";
    // errno was cleared before the save, so an older error cannot be given as the reason.
    return platform::save_failure_words(errno);
}

void show_save_failure(Console& handle, const std::string& why, const std::string& code)
{
    color(handle, bright_red);
    line(handle, "存档失败:" + why);
    line(handle, "请记下你的存档码:" + code);
}

}  // namespace liguang
