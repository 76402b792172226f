#include "menus/home.h"
#include "platform/console.h"

int main()
{
    auto console = liguang::platform::open_native_console();
    liguang::run_game(*console);
}
