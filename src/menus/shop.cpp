// 嘟噜's shop: the energy gun for 60 coins, and a shield that is never sold.
#include <string>

#include "menus/screens.h"
#include "progress/state.h"
#include "text/narration.h"
#include "text/services.h"

namespace liguang {
namespace {

// The amount that buy_gun checks and takes. draw_price and the page text do not use it, so a new
// price must be changed there as well.
constexpr int price = 60;
constexpr int message_ms = 1000;

// What differs in the heading of an article. owned is a slot of shop, where a value other than 0
// lights the title; grade_attr is the colour of the grade.
struct Good {
    const char* title;
    int owned;
    int grade_attr;
    const char* grade;
};

void draw_title_and_grade(Console& handle, const Good& good)
{
    line(handle, good.owned != 0 ? bright_cyan : grey, good.title);
    color(handle, white);
    put(handle, "能力值:");
    line(handle, good.grade_attr, good.grade);
}

void draw_price(Console& handle)
{
    color(handle, white);
    put(handle, "价格:");
    line(handle, bright_green, "60金币");
}

// Reads coin and shop afresh on each call, so a purchase shows at the next redraw. A put leaves
// the row open, which lets one sentence change colour midway.
void draw_page(Console& handle)
{
    cls(handle);
    logo(handle);
    line(handle, bright_blue, "嘟噜的良心商店-童叟无欺");
    color(handle, white);
    put(handle, "温馨提示:嘟噜的商店绝对");
    color(handle, bright_magenta);
    put(handle, "非常非常良心且便宜");
    line(handle, white, ",不骗人\nps:你购买的商品只有在标注的适用关卡中才能使用!");
    line(handle, dark_yellow, "剩余金币:" + std::to_string(coin));
    line(handle);

    draw_title_and_grade(handle, {"商品1:[能量弹枪]", shop[0], red, "C"});
    color(handle, white);
    put(handle,
        "描述:新手必备远程武器,价格便宜,子弹还能化为能量体穿墙攻击,买到就是赚到!\n"
        "使用方法:按下Ctrl+想要发射子弹的方向(如Ctrl+W,Ctrl+D)即可直接击中对应方向的敌人\n"
        "射程:");
    line(handle, red, "很近(2格)");
    draw_price(handle);
    line(handle, white, "适用关卡:1-5,1-7");
    line(handle);

    draw_title_and_grade(handle, {"商品2:[能量护盾]", shop[1], dark_yellow, "B"});
    line(handle, white, "描述:新手必备的防御器具,让你进可攻,退可守!");
    draw_price(handle);
    line(handle, white, "适用关卡:暂无");
    line(handle);
}

// The price is tested before ownership. With 130 coins the first purchase leaves 70, and a second
// try reports that the gun is already owned. With 75 coins the first leaves 15, and a second try
// reports too few coins. Neither refusal changes coin or shop.
void buy_gun(Console& handle)
{
    if (coin >= price && shop[0] == 0) {
        line(handle, bright_green, "你成功买下了商品[能量弹枪]!");
        coin -= price;
        shop[0] = 1;
    } else if (coin >= price) {
        line(handle, red, "你已经购买过这件商品了");
    } else {
        line(handle, red, "金币不足,购买失败!");
    }
}

}  // namespace

void shop_list(Console& handle)
{
    cls(handle);
    for (;;) {
        draw_page(handle);
        pause(handle);
        if (key(handle, '1'))
            buy_gun(handle);
        else if (key(handle, '2'))
            line(handle, red, "金币不足,购买失败!");
        else
            return;
        // Holds the answer on screen for a second, because draw_page clears it on the next round.
        // A key other than 1 or 2 has already left the shop.
        handle.sleep_ms(message_ms);
    }
}

}  // namespace liguang
