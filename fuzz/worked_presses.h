// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The worked examples as golden presses: whenever the fuzzer's two texts read
// as one of these inputs, in whatever spelling ("１０", "1E1", "&HA", " 1 0"),
// the button must write exactly these texts. They were worked out apart from
// the code (prototype values, ω = f ÷ (1 ÷ 6.28), L = (g ÷ ω) × R,
// C = ((g ÷ ω) ÷ R) × 1000000 in doubles, 15 significant digits, halves away
// from zero), as in tests/calc/plan_press_test.cpp.

#include <string_view>
#include <vector>

#include "calc/form_model.h"
#include "calc/ladder_plan.h"

namespace vornel::fuzz {

// One expected box of a golden press: the box, and the exact text a press must leave in it. The
// text is matched by spelling, not by value, so ".46" and "0.46" count as different.
struct WorkedBox {
  // Which result box. Several buttons write the same boxes; for example, Command1, Command2 and
  // Command18 all write Text3 and Text5.
  Box box;
  // Spelled the way results are shown: no leading zero, and no trailing zero after the point
  // (".46", "1.8"). A whole-number value keeps a bare point ("684.", "107."). A value that rounds
  // away to nothing is "." alone, as in Text6 of Command1 at 1 MHz and 1000000 ohms. It views a
  // string literal, which lasts for the whole program.
  std::string_view text;
};

// One button pressed at one pair of inputs, with the texts of the boxes it writes. The list first
// gives every button at 10 MHz and 50 ohms, then repeats some buttons at other inputs. For
// example, Command1 at 1 and 1 turns Text3 from "1.71" to ".34", because R/f falls from 5 to 1. It
// turns Text5 from "183.3" to "91640.6", because f·R falls from 500 to 1.
struct WorkedPress {
  // The button whose ladder is pressed. Since boxes are shared between buttons, the button, not
  // the boxes, tells which press an entry describes.
  Command button;
  std::string_view f;  // MHz, a plain decimal text
  // Paired with 1 MHz, "1000000" pushes the inductances to six whole digits and the capacitances
  // below one unit. Text3 of Command1 becomes "342007.17", and Text5 becomes ".1".
  std::string_view r;  // ohms, likewise
  // The boxes the button writes at these inputs, each listed once. Command18 at 10 and 50 lists
  // only two, Text3 ".8" and Text5 "318.5", while Command16 lists eighteen.
  std::vector<WorkedBox> boxes;
};

using enum Box;
using enum Command;

// clang-format off
// Every button at 10 MHz and 50 ohms, then a few presses whose values show
// more digits.
inline const std::vector<WorkedPress> kWorkedPresses = {
    {Command1, "10", "50",
     {{Text3, "1.71"}, {Text5, "183.3"},
      {Text6, "684."}, {Text4, ".46"}}},
    {Command4, "10", "50",
     {{Text7, "1.75"}, {Text10, "309.1"}, {Text8, ".27"},
      {Text11, "701.7"}, {Text9, ".77"}, {Text12, "107."}}},
    {Command6, "10", "50",
     {{Text15, "1.78"}, {Text19, "344.4"}, {Text16, ".54"}, {Text20, "74.3"},
      {Text17, "713."}, {Text13, ".86"}, {Text18, "214.2"}, {Text14, ".19"}}},
    {Command9, "10", "50",
     {{Text21, "1.8"}, {Text26, "353.8"}, {Text22, ".64"}, {Text27, "161.5"}, {Text23, ".14"},
      {Text28, "719.2"}, {Text24, ".88"}, {Text29, "256.1"}, {Text25, ".4"}, {Text30, "56."}}},
    {Command10, "10", "50",
     {{Text31, "1.8"}, {Text37, "354.3"}, {Text32, ".68"}, {Text38, "203.6"}, {Text33, ".32"},
      {Text39, "43.5"},
      {Text40, "721.2"}, {Text34, ".89"}, {Text41, "271.9"}, {Text35, ".51"}, {Text42, "127."},
      {Text36, ".11"}}},
    {Command12, "10", "50",
     {{Text43, "1.8"}, {Text50, "352."}, {Text44, ".69"}, {Text51, "223.6"}, {Text45, ".42"},
      {Text52, "103.8"}, {Text46, ".09"},
      {Text53, "721.6"}, {Text47, ".88"}, {Text54, "276.8"}, {Text48, ".56"}, {Text55, "167.2"},
      {Text49, ".26"}, {Text56, "35."}}},
    {Command14, "10", "50",
     {{Text57, "1.8"}, {Text65, "348.9"}, {Text58, ".69"}, {Text66, "232.6"}, {Text59, ".47"},
      {Text67, "140.4"}, {Text60, ".22"}, {Text68, "29.3"},
      {Text69, "721.5"}, {Text61, ".9"}, {Text70, "276.9"}, {Text62, ".58"}, {Text71, "189."},
      {Text63, ".35"}, {Text72, "87."}, {Text64, ".07"}}},
    {Command16, "10", "50",
     {{Text73, "1.8"}, {Text82, "346."}, {Text74, ".69"}, {Text83, "235.9"}, {Text75, ".5"},
      {Text84, "162.7"}, {Text76, ".3"}, {Text85, "73.7"}, {Text77, ".06"},
      {Text86, "721.3"}, {Text78, ".86"}, {Text87, "275.1"}, {Text79, ".59"}, {Text88, "200.8"},
      {Text80, ".41"}, {Text89, "120.1"}, {Text81, ".18"}, {Text90, "24.8"}}},
    {Command2, "10", "50",
     {{Text3, "1.74"}, {Text5, "150.9"},
      {Text6, "696."}, {Text4, ".38"}}},
    {Command5, "10", "50",
     {{Text7, "1.77"}, {Text10, "260.1"}, {Text8, ".21"},
      {Text11, "709."}, {Text9, ".65"}, {Text12, "84."}}},
    {Command7, "10", "50",
     {{Text15, "1.79"}, {Text19, "296.8"}, {Text16, ".42"}, {Text20, "56.4"},
      {Text17, "715."}, {Text13, ".74"}, {Text18, "169."}, {Text14, ".14"}}},
    {Command8, "10", "50",
     {{Text21, "1.79"}, {Text26, "311.5"}, {Text22, ".52"}, {Text27, "124.1"}, {Text23, ".1"},
      {Text28, "717.6"}, {Text24, ".78"}, {Text29, "206.5"}, {Text25, ".31"}, {Text30, "42."}}},
    {Command11, "10", "50",
     {{Text31, "1.8"}, {Text37, "317.9"}, {Text32, ".56"}, {Text38, "159.4"}, {Text33, ".24"},
      {Text39, "32.7"},
      {Text40, "718.7"}, {Text34, ".79"}, {Text41, "224.5"}, {Text35, ".4"}, {Text42, "97."},
      {Text36, ".08"}}},
    {Command13, "10", "50",
     {{Text43, "1.8"}, {Text50, "320.8"}, {Text44, ".58"}, {Text51, "178.5"}, {Text45, ".32"},
      {Text52, "78.8"}, {Text46, ".07"},
      {Text53, "719.2"}, {Text47, ".8"}, {Text54, "233.5"}, {Text48, ".45"}, {Text55, "129.1"},
      {Text49, ".2"}, {Text56, "27."}}},
    {Command15, "10", "50",
     {{Text57, "1.8"}, {Text65, "322.2"}, {Text58, ".6"}, {Text66, "189.2"}, {Text59, ".37"},
      {Text67, "107.9"}, {Text60, ".16"}, {Text68, "22.1"},
      {Text69, "719.4"}, {Text61, ".81"}, {Text70, "238.2"}, {Text62, ".47"}, {Text71, "148.4"},
      {Text63, ".27"}, {Text72, "66."}, {Text64, ".06"}}},
    {Command17, "10", "50",
     {{Text73, "1.8"}, {Text82, "322.8"}, {Text74, ".6"}, {Text83, "195.3"}, {Text75, ".4"},
      {Text84, "126.5"}, {Text76, ".23"}, {Text85, "56.1"}, {Text77, ".05"},
      {Text86, "719.5"}, {Text78, ".81"}, {Text87, "240.6"}, {Text79, ".49"}, {Text88, "160."},
      {Text80, ".32"}, {Text89, "92.1"}, {Text81, ".14"}, {Text90, "18.8"}}},
    {Command18, "10", "50",
     {{Text3, ".8"}, {Text5, "318.5"}}},
    {Command19, "10", "50",
     {{Text7, ".8"}, {Text10, "636.9"}, {Text8, ".8"},
      {Text11, "318.5"}, {Text9, "1.59"}, {Text12, "318.5"}}},
    {Command20, "10", "50",
     {{Text15, ".8"}, {Text19, "636.9"}, {Text16, "1.59"}, {Text20, "318.5"}}},
    {Command21, "10", "50",
     {{Text21, ".8"}, {Text26, "636.9"}, {Text22, "1.59"}, {Text27, "636.9"}, {Text23, ".8"},
      {Text28, "318.5"}, {Text24, "1.59"}, {Text29, "636.9"}, {Text25, "1.59"},
      {Text30, "318.5"}}},
    {Command22, "10", "50",
     {{Text31, ".8"}, {Text37, "636.9"}, {Text32, "1.59"}, {Text38, "636.9"}, {Text33, "1.59"},
      {Text39, "318.5"}}},
    {Command23, "10", "50",
     {{Text43, ".8"}, {Text50, "636.9"}, {Text44, "1.59"}, {Text51, "636.9"}, {Text45, "1.59"},
      {Text52, "636.9"}, {Text46, ".8"},
      {Text53, "318.5"}, {Text47, "1.59"}, {Text54, "636.9"}, {Text48, "1.59"},
      {Text55, "636.9"}, {Text49, "1.59"}, {Text56, "318.5"}}},
    {Command24, "10", "50",
     {{Text57, ".8"}, {Text65, "636.9"}, {Text58, "1.59"}, {Text66, "636.9"}, {Text59, "1.59"},
      {Text67, "636.9"}, {Text60, "1.59"}, {Text68, "318.5"}}},
    {Command25, "10", "50",
     {{Text86, "318.5"}, {Text78, "1.59"}, {Text87, "636.9"}, {Text79, "1.59"},
      {Text88, "636.9"}, {Text80, "1.59"}, {Text89, "636.9"}, {Text81, "1.59"},
      {Text90, "318.5"}}},
    // The same press typed in other ways.
    {Command1, "1", "1",
     {{Text3, ".34"}, {Text5, "91640.6"},
      {Text6, "342007."}, {Text4, ".09"}}},
    {Command14, "7", "50",
     {{Text57, "2.58"}, {Text65, "498.4"}, {Text58, ".99"}, {Text66, "332.2"}, {Text59, ".68"},
      {Text67, "200.6"}, {Text60, ".31"}, {Text68, "41.8"},
      {Text69, "1030.8"}, {Text61, "1.2"}, {Text70, "395.6"}, {Text62, ".83"}, {Text71, "270.1"},
      {Text63, ".5"}, {Text72, "124."}, {Text64, ".1"}}},
    {Command17, "3.5", "75",
     {{Text73, "7.71"}, {Text82, "614.9"}, {Text74, "2.58"}, {Text83, "372.1"}, {Text75, "1.71"},
      {Text84, "241."}, {Text76, ".99"}, {Text85, "106.8"}, {Text77, ".2"},
      {Text86, "1370.5"}, {Text78, "3.46"}, {Text87, "458.3"}, {Text79, "2.09"},
      {Text88, "304.8"}, {Text80, "1.36"}, {Text89, "175.4"}, {Text81, ".6"}, {Text90, "35.9"}}},
    {Command1, "1", "1000000",
     {{Text3, "342007.17"}, {Text5, ".1"},
      {Text6, "."}, {Text4, "91640.61"}}},
    {Command17, "1", "1000000",
     {{Text73, "359754.46"}, {Text82, ".2"}, {Text74, "120310.67"}, {Text83, ".1"},
      {Text75, "80011.78"}, {Text84, ".1"}, {Text76, "46047.13"}, {Text85, "."},
      {Text77, "9416.08"},
      {Text86, ".4"}, {Text78, "161418.15"}, {Text87, ".1"}, {Text79, "97673.73"},
      {Text88, ".1"}, {Text80, "63269.44"}, {Text89, "."}, {Text81, "28039.01"}, {Text90, "."}}},
};
// clang-format on

}  // namespace vornel::fuzz
