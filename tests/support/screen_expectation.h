// A whole screen written as the player sees it, for one expectation that
// covers every row and every colour:
//
//     EXPECT_TRUE(shows_screen(con.frames[1], R"(
//     {9:成就列表(3)}
//     {8:成就1:[数学天才!]}
//     获得难度:简单
//     )"));
//
// One line per screen row, from the top (the line end right after R"( and
// the indentation before )" are not rows). Plain text is in white, the
// console's default attribute 7; {N:text} is text in console attribute N,
// for instance {12:存档失败} in bright red or {110:◎} with a back colour. A
// brace that does not open such a mark is plain text.
//
// What counts is what shows: the characters, the attribute of every
// character, and the back colour of a blank cell (its text colour shows
// nothing); and the rows, as many as the game has written, blank ones too.
// Blank cells at the end of a row need not be written. On failure the
// message lists the whole expected screen beside the shown one, row by row,
// in the same notation.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "scripted_console.h"

namespace liguang::testing {

::testing::AssertionResult shows_screen(const Screen& shown, std::string_view expected);

// The screen in the notation above, one string per row; blank cells take the
// colour of the text before them, so that a run of one colour stays one mark.
std::vector<std::string> notation(const Screen& screen);

}  // namespace liguang::testing
