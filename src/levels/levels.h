// The seven levels of chapter 1; each plays one attempt and returns.
#pragma once

#include "platform/console.h"

namespace liguang {

void case1(platform::Console& handle);  // 第一关:初探矩阵
void case2(platform::Console& handle);  // 第二关:千万别手欠!
void case3(platform::Console& handle);  // 第三关:我的密码!
void case4(platform::Console& handle);  // 第四关:两面夹击
void case5(platform::Console& handle);  // 第五关:天黑请闭眼
void case6(platform::Console& handle);  // 第六关:防不胜防!
void case7(platform::Console& handle);  // 第七关:千万别手欠2(boss!)

}  // namespace liguang
